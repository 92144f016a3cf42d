// PNG pictures uploaded a band of rows at a time draw exactly as the whole decode does, across
// band edges and at widths whose rows are not a multiple of four bytes; a broken file goes to the
// whole decode, which reports it as before.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "eng/Sprite.h"
#include "render/BandedPngUpload.h"
#include "render/DecodedPicture.h"

using namespace eng;
using namespace render_test;

namespace {

class BandedPngUploadTest : public RenderTest {
protected:
    std::string fullPath(const std::string& name) { return Engine::get().files().fullPathFor(name); }

    // A picture without alpha: an RGB PNG.
    std::string rgbPicture(const std::string& name, int width, int height) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
        for (int y = 0; y < height; ++y) {
            auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < width * 3; ++x) row[x] = static_cast<uint8_t>(x * 7 + y * 13);
        }
        EXPECT_EQ(0, IMG_SavePNG(surface, (pictures_.path() + "/" + name).c_str()));
        SDL_FreeSurface(surface);
        return name;
    }

    std::vector<uint8_t> drawn(const Handle<Texture>& texture) {
        Handle<Sprite> sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition({3, 5});
        scene().removeAllChildren();
        scene().addChild(sprite);
        draw();
        return framePixels();
    }
};

// Every alpha from 0 to 255 and every colour step, so a premultiply or a row slid sideways shows.
Color4 ramp(int x, int y) {
    return {static_cast<uint8_t>(x * 9), static_cast<uint8_t>(y * 3), static_cast<uint8_t>(x + y),
            static_cast<uint8_t>((x * 31 + y * 17) % 256)};
}

}  // namespace

TEST_F(BandedPngUploadTest, DrawsTheSameTexelsAsTheWholeDecode) {
    struct Case {
        const char* what;
        std::string name;
        int channels;
        bool opaque;
    };
    const Case cases[] = {
        {"RGBA, odd width, three bands", picture("ramp.png", 37, 150, ramp), 4, false},
        {"RGBA, opaque, one row past a band", picture("opaque.png", 20, 65, solid(kGreen)), 4, true},
        {"RGB, odd width", rgbPicture("rgb.png", 33, 70), 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = fullPath(c.name);
        std::optional<render::BandedPicture> banded = render::uploadPngInBands(path);
        ASSERT_TRUE(banded) << "read a band at a time";
        EXPECT_EQ(c.channels, banded->channels);
        EXPECT_EQ(c.opaque, banded->opaque);
        Handle<Texture> bandedTexture = DecodedPicture::load(path);
        DecodedPicture whole = DecodedPicture::decode(path);
        ASSERT_TRUE(bandedTexture && whole.ok);
        Handle<Texture> wholeTexture = whole.toTexture(path);
        EXPECT_EQ(wholeTexture->pixelWidth(), bandedTexture->pixelWidth());
        EXPECT_EQ(wholeTexture->pixelHeight(), bandedTexture->pixelHeight());
        EXPECT_EQ(wholeTexture->isOpaque(), bandedTexture->isOpaque());
        EXPECT_TRUE(drawn(wholeTexture) == drawn(bandedTexture)) << "the frames differ";
    }
}

TEST_F(BandedPngUploadTest, ABrokenFileFallsBackToTheWholeDecodeAndIsReported) {
    const std::string path = fullPath(picture("broken.png", 40, 200, ramp));
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    EXPECT_FALSE(render::uploadPngInBands(path));
    EXPECT_FALSE(Engine::get().textures().get("broken.png"));
    EXPECT_TRUE(logContains("Could not load picture : broken.png"));
}
