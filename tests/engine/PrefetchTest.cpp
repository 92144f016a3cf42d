// Pictures decoded ahead on a worker thread: a later get() takes them without decoding again, one
// is decoded ahead at a time, and pictures without alpha load as opaque textures.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <chrono>
#include <thread>

#include "RenderTestSupport.h"
#include "eng/Sprite.h"

using namespace eng;
using namespace render_test;

namespace {

class PrefetchTest : public RenderTest {
protected:
    std::string folder() { return Engine::get().files().searchPaths().front(); }
    std::string fullPath(const std::string& name) { return Engine::get().files().fullPathFor(name); }
    // A JPEG of one colour (no alpha channel).
    std::string jpeg(const std::string& name, Color4 c) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 48, 24, SDL_PIXELFORMAT_RGB24);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, c.r, c.g, c.b));
        EXPECT_EQ(0, IMG_SaveJPG(surface, (folder() + "/" + name).c_str(), 95));
        SDL_FreeSurface(surface);
        return name;
    }
    // Frames until one finished picture is uploaded; false when none was within the limit.
    bool uploadOne(std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Engine::get().textures().adoptPrefetched()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Frames as the renderer runs them, each adopting at most one finished picture.
    void settle() {
        for (int i = 0; i < 200 && Engine::get().textures().adoptPrefetched(); ++i) {
        }
    }
};

}  // namespace

TEST_F(PrefetchTest, APrefetchedPictureIsTakenByGetAndDrawsRight) {
    const std::string a = jpeg("a.jpg", kRed), b = jpeg("b.jpg", kGreen), c = jpeg("c.jpg", kBlue);
    TextureCache& cache = Engine::get().textures();
    for (const std::string& name : {a, b, c}) cache.prefetch(name);
    for (const std::string& name : {a, b, c}) EXPECT_TRUE(cache.contains(fullPath(name))) << name;
    // Asked out of order: each comes whole, decoded on the spot or taken from its prefetch.
    for (const std::string& name : {c, a, b}) {
        Handle<Texture> texture = cache.get(name);
        ASSERT_TRUE(texture) << name;
        EXPECT_EQ(32, texture->pixelWidth());
        EXPECT_EQ(texture, cache.get(name)) << name << " is decoded once";
        settle();
    }
    Handle<Sprite> sprite = Sprite::create(a);
    ASSERT_TRUE(sprite);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(10, 10);
    scene().addChild(sprite);
    draw();
    EXPECT_TRUE(colorNear(kRed, pixelAt(26, 34), 6));  // JPEG rounding
}

TEST_F(PrefetchTest, OnePictureIsDecodedAheadAndTheNextStartsWhenItIsTaken) {
    TextureCache& cache = Engine::get().textures();
    const std::string names[] = {jpeg("1.jpg", kRed), jpeg("2.jpg", kGreen), jpeg("3.jpg", kBlue)};
    for (const std::string& name : names) cache.prefetch(name);
    // The first decode finishes and is uploaded; the second waits until the first is taken.
    ASSERT_TRUE(uploadOne());
    EXPECT_FALSE(uploadOne(std::chrono::milliseconds(100))) << "the second waits for the first to be taken";
    ASSERT_TRUE(cache.get(names[0]));
    ASSERT_TRUE(uploadOne());
    // A removed prefetch is forgotten; the next one still comes.
    cache.remove(fullPath(names[2]));
    EXPECT_FALSE(cache.contains(fullPath(names[2])));
    ASSERT_TRUE(cache.get(names[1]));
    EXPECT_TRUE(cache.get(names[2])) << "decoded on the spot";
}

// An expected picture is held as queued but undecoded, so it takes no memory before it is asked
// for, and it holds up none of the pictures asked for behind it.
TEST_F(PrefetchTest, AnExpectedPictureWaitsUndecodedUntilItIsAskedFor) {
    TextureCache& cache = Engine::get().textures();
    const std::string later = jpeg("later.jpg", kRed), now = jpeg("now.jpg", kGreen);
    cache.expect(later);
    EXPECT_TRUE(cache.contains(fullPath(later)));
    cache.prefetch(now);
    ASSERT_TRUE(uploadOne()) << "the picture asked for is decoded";
    ASSERT_TRUE(cache.get(now));
    EXPECT_FALSE(uploadOne(std::chrono::milliseconds(100))) << "the expected one waits";
    cache.prefetch(later);
    ASSERT_TRUE(uploadOne()) << "asked for, it is decoded ahead of its get()";
    Handle<Texture> texture = cache.get(later);
    ASSERT_TRUE(texture);
    EXPECT_EQ(32, texture->pixelWidth());
}

TEST_F(PrefetchTest, APictureWithoutAlphaIsOpaqueAndOneWithAlphaIsNot) {
    TextureCache& cache = Engine::get().textures();
    Handle<Texture> photo = cache.get(jpeg("photo.jpg", kBlue));
    Handle<Texture> solidPng = cache.get(picture("solid.png", 8, 8, solid(kBlue)));
    Handle<Texture> clearPng = cache.get(picture("clear.png", 8, 8, [](int x, int) {
        return x == 0 ? Color4{0, 0, 0, 0} : kBlue;
    }));
    ASSERT_TRUE(photo && solidPng && clearPng);
    EXPECT_TRUE(photo->isOpaque());
    EXPECT_TRUE(solidPng->isOpaque());
    EXPECT_FALSE(clearPng->isOpaque());
}

// The decoder pads the rows of a picture without alpha to four bytes; the texture must follow
// the padding, decoded here or ahead, or every row after the first slides sideways.
TEST_F(PrefetchTest, APictureWithoutAlphaOfOddWidthDrawsUnsheared) {
    const Color4 columns[] = {kRed, kGreen, kBlue, kWhite, kBlack};
    constexpr int kWidth = 5, kHeight = 6;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_TRUE(surface);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const SDL_Rect texel{x, y, 1, 1};
            SDL_FillRect(surface, &texel, SDL_MapRGB(surface->format, columns[x].r, columns[x].g, columns[x].b));
        }
    ASSERT_EQ(0, IMG_SavePNG(surface, (folder() + "/odd.png").c_str()));
    SDL_FreeSurface(surface);
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded on first use");
        Engine::get().textures().clear();
        if (ahead) Engine::get().textures().prefetch("odd.png");
        Handle<Sprite> sprite = Sprite::create("odd.png");
        ASSERT_TRUE(sprite);
        EXPECT_TRUE(sprite->getTexture()->isOpaque());
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition({40, 40});
        scene().removeAllChildren();
        scene().addChild(sprite);
        draw();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                EXPECT_TRUE(colorNear(columns[x],
                                      pixelAt(40.5f + static_cast<float>(x), 40.5f + static_cast<float>(y))))
                    << "texel " << x << ", " << y;
    }
}

TEST_F(PrefetchTest, AMissingPictureIsLoggedWhenPrefetched) {
    Engine::get().textures().prefetch("nowhere.jpg");
    EXPECT_TRUE(logContains("Could not load picture : nowhere.jpg"));
    EXPECT_FALSE(Engine::get().textures().adoptPrefetched());
}

// A picture the host brings later (the web's later backgrounds): asked for ahead, it waits
// quietly, and is decoded once it has come; the pictures behind it are not held up.
TEST_F(PrefetchTest, APictureStillToComeWaitsForItsFile) {
    Engine::get().files().setLaterFiles({folder() + "/later.jpg"});
    const std::string now = jpeg("now.jpg", kGreen);
    TextureCache& cache = Engine::get().textures();
    clearLog();
    cache.prefetch("later.jpg");
    cache.prefetch(now);
    ASSERT_TRUE(uploadOne()) << "the picture that is there is decoded";
    ASSERT_TRUE(cache.get(now));
    settle();
    EXPECT_FALSE(logContains("later.jpg")) << "waiting is no failure";
    jpeg("later.jpg", kRed);
    ASSERT_TRUE(uploadOne()) << "the picture that came is decoded";
    Handle<Texture> texture = cache.get("later.jpg");
    ASSERT_TRUE(texture);
    EXPECT_EQ(32, texture->pixelWidth());
}
