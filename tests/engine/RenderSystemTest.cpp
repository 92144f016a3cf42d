// The surface, the projection of the design area onto the frame, frame read-back and the
// texture cache.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "eng/ColorLayer.h"
#include "eng/Screenshot.h"
#include "eng/Sprite.h"

using namespace eng;
using namespace render_test;

namespace {

Handle<ColorLayer> addBox(Scene& scene, const Rect& r, Color4 color) {
    Handle<ColorLayer> layer = ColorLayer::create(color);
    layer->setAnchorPoint({0, 0});
    layer->setContentSize(r.size);
    layer->setPosition(r.origin);
    scene.addChild(layer);
    return layer;
}

}  // namespace

TEST_F(RenderTest, SurfaceSetsTheFrameSizeAndClearsToBlack) {
    EXPECT_EQ(Size(320, 480), view().getFrameSize());
    EXPECT_EQ(0, draw());
    EXPECT_EQ(320, frameWidth_);
    EXPECT_EQ(480, frameHeight_);
    EXPECT_TRUE(colorNear(kBlack, pixelAt(160, 240), 0));
    EXPECT_EQ(0, render::drawScene(nullptr, view()));
}

struct ProjectionCase {
    const char* name;
    int frameWidth, frameHeight;
};
// Test names read as the case, not as its bytes.
void PrintTo(const ProjectionCase& c, std::ostream* out) { *out << c.name; }

class ProjectionTest : public RenderTest, public ::testing::WithParamInterface<ProjectionCase> {
protected:
    void SetUp() override { startEngine(GetParam().frameWidth, GetParam().frameHeight); }
};

// The design area covers the frame with one scale; whatever overflows is cut off. A box drawn
// at a scene point lands on the frame pixel the view maps it to, at every frame shape.
TEST_P(ProjectionTest, SceneMapsOntoTheFrameAsTheViewSays) {
    addBox(scene(), Rect(150, 230, 20, 20), kRed);
    Vec2 origin = view().getVisibleOrigin();
    addBox(scene(), Rect(origin.x, origin.y, 10, 10), kGreen);
    draw();
    EXPECT_TRUE(colorNear(kRed, pixelAt(151, 231)));
    EXPECT_TRUE(colorNear(kRed, pixelAt(169, 249)));
    EXPECT_TRUE(colorNear(kBlack, pixelAt(149, 240)));
    EXPECT_TRUE(colorNear(kBlack, pixelAt(171, 240)));
    EXPECT_TRUE(colorNear(kBlack, pixelAt(160, 251)));
    // The visible origin is the frame's bottom-left pixel.
    const uint8_t* bottomLeft = &framePixels_[size_t(frameHeight_ - 1) * frameWidth_ * 4];
    EXPECT_TRUE(colorNear(kGreen, {bottomLeft[0], bottomLeft[1], bottomLeft[2], bottomLeft[3]}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectionTest,
                         ::testing::Values(ProjectionCase{"SameShape", 320, 480},
                                           ProjectionCase{"TwiceAsDense", 640, 960},
                                           ProjectionCase{"Taller", 360, 640},
                                           ProjectionCase{"Wider", 480, 480}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RenderTest, SavedScreenshotReadsBackAsTheFrame) {
    addBox(scene(), Rect(0, 0, 160, 480), kBlue);  // the left half
    draw();
    TempFolder out;
    std::string path = out.path() + "/shot.png";
    ASSERT_TRUE(saveScreenshot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(320, rgba->w);
    EXPECT_EQ(480, rgba->h);
    auto at = [rgba](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color4{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(colorNear(kBlue, at(10, 10), 0));
    EXPECT_TRUE(colorNear(kBlack, at(300, 470), 0));
    SDL_FreeSurface(rgba);
}

TEST_F(RenderTest, ScreenshotToAnUnwritablePlaceFailsWithALogLine) {
    draw();
    EXPECT_FALSE(saveScreenshot(pictures_.path() + "/no/such/folder/shot.png"));
    EXPECT_TRUE(logContains("Could not save screenshot"));
}

TEST_F(RenderTest, TextureCacheLoadsOncePerFileAndForgetsOnRemove) {
    std::string name = picture("tile.png", 24, 12, solid(kWhite));
    TextureCache& cache = Engine::get().textures();
    Handle<Texture> first = cache.get(name);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isUploaded());
    EXPECT_EQ(first.get(), cache.get(name).get());
    EXPECT_EQ(1u, cache.size());
    const std::string fullPath = first->getPath();
    EXPECT_TRUE(cache.contains(fullPath));

    cache.remove(fullPath);
    EXPECT_FALSE(cache.contains(fullPath));
    EXPECT_TRUE(first->isUploaded());  // still owned here
    Handle<Texture> again = cache.get(name);
    ASSERT_TRUE(again);
    EXPECT_NE(first.get(), again.get());
}

TEST_F(RenderTest, TextureSizeInPointsFollowsTheContentScale) {
    std::string name = picture("hd.png", 48, 24, solid(kWhite));
    view().setContentScaleFactor(2.0f);
    Handle<Texture> texture = Engine::get().textures().get(name);
    ASSERT_TRUE(texture);
    EXPECT_EQ(48, texture->pixelWidth());
    EXPECT_EQ(Size(24, 12), texture->getContentSize());
    Handle<Sprite> sprite = Sprite::create(name);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(Size(24, 12), sprite->getContentSize());
}

TEST_F(RenderTest, CreateFromPixelsChecksItsArguments) {
    const uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_TRUE(Texture::createFromPixels(pixel, 1, 1));
    EXPECT_FALSE(Texture::createFromPixels(nullptr, 1, 1));
    EXPECT_FALSE(Texture::createFromPixels(pixel, 0, 1));
    EXPECT_TRUE(logContains("Texture::createFromPixels needs pixels"));
    // Wider than any GL ES implementation allows: refused instead of an unusable texture.
    std::vector<uint8_t> row(size_t(1) << 20, 255);
    EXPECT_FALSE(Texture::createFromPixels(row.data(), 1 << 18, 1));
    EXPECT_TRUE(logContains("exceeds the GL limit"));
}

// Objects can outlive the engine (and its GL context) that made them; the next context must
// neither draw them as garbage nor have its own names deleted by them.
TEST_F(RenderTest, ObjectsFromAnEarlierContextStayHarmless) {
    Handle<Sprite> old = Sprite::create(picture("old.png", 10, 10, solid(kRed)));
    ASSERT_TRUE(old);
    Handle<Texture> oldTexture(old->getTexture());
    startEngine(320, 480);
    EXPECT_FALSE(oldTexture->isUploaded());

    Handle<Sprite> fresh = Sprite::create(picture("new.png", 10, 10, solid(kGreen)));
    ASSERT_TRUE(fresh);
    fresh->setAnchorPoint({0, 0});
    fresh->setPosition(100, 100);
    old->setAnchorPoint({0, 0});
    old->setPosition(200, 100);
    scene().addChild(fresh);
    scene().addChild(old);
    EXPECT_EQ(1, draw());
    EXPECT_TRUE(colorNear(kGreen, pixelAt(105, 105)));
    EXPECT_TRUE(colorNear(kBlack, pixelAt(205, 105)));

    // Its GL name may well equal the fresh texture's: freeing it must leave that one alone.
    old->removeFromParent();
    old.reset();
    oldTexture.reset();
    EXPECT_EQ(1, draw());
    EXPECT_TRUE(colorNear(kGreen, pixelAt(105, 105)));
}

// Without graphics, pictures still give sprites their size (tests of the game rely on it).
TEST(RenderWithoutGraphicsTest, PicturesKeepTheirSizeWithoutASurface) {
    Engine::createForTests();
    ASSERT_FALSE(render::hasSurface());
    TempFolder folder;
    ASSERT_TRUE(writePng(folder.path() + "/block.png", 30, 20, solid(kWhite)));
    Engine::get().files().setSearchPaths({folder.path()});
    Handle<Sprite> sprite = Sprite::create("block.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(Size(30, 20), sprite->getContentSize());
    EXPECT_EQ(0u, sprite->getTexture()->glName());
    EXPECT_FALSE(Texture::createFromPixels("\xff\xff\xff\xff", 1, 1));
    EXPECT_EQ(0, render::drawScene(sprite.get(), Engine::get().view()));
    Engine::destroy();
}

// Quads that cannot change the frame cost no draw call; a quad that shows even one pixel does.
TEST_F(RenderTest, QuadsThatCannotShowAreNotDrawn) {
    struct Case {
        const char* name;
        Rect box;
        uint8_t opacity;
        int calls;
    };
    const Case cases[] = {
        {"on the frame", Rect(100, 100, 20, 20), 255, 1},
        {"opacity 0", Rect(100, 100, 20, 20), 0, 0},
        {"left of the frame", Rect(-30, 100, 20, 20), 255, 0},
        {"above the frame", Rect(100, 480, 20, 20), 255, 0},
        {"one point inside the right edge", Rect(319, 100, 20, 20), 255, 1},
    };
    for (const Case& c : cases) {
        scene().removeAllChildren();
        std::string name = picture("box.png", 20, 20, solid(kWhite));
        Handle<Sprite> sprite = Sprite::create(name);
        ASSERT_TRUE(sprite);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(c.box.origin);
        sprite->setOpacity(c.opacity);
        scene().addChild(sprite);
        EXPECT_EQ(c.calls, draw()) << c.name;
    }
}

// An opaque picture over the whole frame hides everything drawn before it, so that is dropped; a
// picture with one clear texel, a faded one or one that leaves a strip bare hides nothing.
TEST_F(RenderTest, AnOpaquePictureOverTheWholeFrameDropsWhatIsUnderIt) {
    struct Case {
        const char* name;
        PixelFn pixels;
        uint8_t opacity;
        float width;
        int calls;
    };
    const Color4 clear{0, 0, 0, 0};
    const Case cases[] = {
        {"opaque", solid(kBlue), 255, 320, 1},
        {"one clear texel", [clear](int x, int y) { return x == 0 && y == 0 ? clear : kBlue; }, 255, 320, 2},
        {"faded", solid(kBlue), 254, 320, 2},
        {"a strip bare", solid(kBlue), 255, 319, 2},
    };
    int index = 0;
    for (const Case& c : cases) {
        scene().removeAllChildren();
        addBox(scene(), Rect(10, 10, 50, 50), kRed);
        Handle<Sprite> cover = Sprite::create(picture("cover" + std::to_string(index++) + ".png", 32, 48, c.pixels));
        ASSERT_TRUE(cover);
        cover->setAnchorPoint({0, 0});
        cover->setContentSize(Size(c.width, 480));
        cover->setOpacity(c.opacity);
        scene().addChild(cover);
        EXPECT_EQ(c.calls, draw()) << c.name;
        if (c.opacity == 255 && c.width == 320) {
            EXPECT_TRUE(colorNear(kBlue, pixelAt(30, 30))) << c.name;
        }
        // A frame that is not covered is cleared first: the bare strip shows black, not the last
        // frame's blue.
        if (c.width < 320) {
            EXPECT_TRUE(colorNear(kBlack, pixelAt(319.5f, 240))) << c.name;
        }
    }
}

// Opaque pictures in white draw their texels as they are, with a program of their own; one that
// is tinted keeps its tint, in the same run or alone.
TEST_F(RenderTest, OpaquePicturesKeepTheirTint) {
    const Color4 grey{200, 100, 50, 255};
    Handle<Sprite> plain = Sprite::create(picture("plain.png", 8, 8, solid(grey)));
    Handle<Sprite> tinted = Sprite::create(picture("plain.png", 8, 8, solid(grey)));
    ASSERT_TRUE(plain && tinted);
    for (Sprite* sprite : {plain.get(), tinted.get()}) {
        sprite->setAnchorPoint({0, 0});
        sprite->setContentSize(Size(100, 100));
        scene().addChild(Handle<Node>(sprite));
    }
    tinted->setPosition(150, 0);
    draw();
    EXPECT_TRUE(colorNear(grey, pixelAt(50, 50)));
    EXPECT_TRUE(colorNear(grey, pixelAt(200, 50)));
    tinted->setColor(Color3{128, 128, 128});
    draw();
    EXPECT_TRUE(colorNear(grey, pixelAt(50, 50)));
    EXPECT_TRUE(colorNear(Color4{100, 50, 25, 255}, pixelAt(200, 50)));
    plain->setVisible(false);
    draw();
    EXPECT_TRUE(colorNear(Color4{100, 50, 25, 255}, pixelAt(200, 50))) << "alone in its run";
}

// An opaque picture is drawn without blending, and whatever follows it blends again, in its frame
// and the next; a recorded frame keeps its quads in frame pixels with that look.
TEST_F(RenderTest, OpaquePicturesDrawUnblendedAndWhatFollowsBlends) {
    const Color4 halfWhite{255, 255, 255, 128};
    Handle<Sprite> ground = Sprite::create(picture("ground.png", 8, 8, solid(kBlue)));
    Handle<Sprite> veil = Sprite::create(picture("veil.png", 8, 8, solid(halfWhite)));
    ASSERT_TRUE(ground && veil);
    for (Sprite* sprite : {ground.get(), veil.get()}) {
        sprite->setAnchorPoint({0, 0});
        sprite->setContentSize(Size(100, 100));
        scene().addChild(Handle<Node>(sprite));
    }
    veil->setPosition(50, 50);
    render::recordFrameQuads(true);
    for (int frame = 0; frame < 2; ++frame) {
        draw();
        EXPECT_TRUE(colorNear(kBlue, pixelAt(25, 25))) << "frame " << frame;
        EXPECT_TRUE(colorNear(Color4{128, 128, 255, 255}, pixelAt(75, 75))) << "frame " << frame;
        EXPECT_TRUE(colorNear(Color4{128, 128, 128, 255}, pixelAt(125, 125))) << "frame " << frame;
    }
    render::recordFrameQuads(false);
    const std::vector<render::FrameQuad>& quads = render::lastFrameQuads();
    ASSERT_EQ(2u, quads.size());
    EXPECT_TRUE(quads[0].opaque);
    EXPECT_FALSE(quads[1].opaque);
    // The veil's top-left corner: scene (50, 150) on a frame 480 pixels high, y down.
    EXPECT_FLOAT_EQ(50.0f, quads[1].x[0]);
    EXPECT_FLOAT_EQ(330.0f, quads[1].y[0]);
}

// What a recorded frame tells a yardstick: the texture each quad samples (its file when it has
// one), the corners' texture coordinates and colours, the blend, and the scissor in frame pixels
// (y down); nothing is kept once the recording is off.
TEST_F(RenderTest, ARecordedFrameKeepsWhatEachQuadSamplesAndHowItBlends) {
    Handle<Sprite> tile = Sprite::create(picture("tile.png", 16, 8, solid(Color4{255, 255, 255, 128})));
    ASSERT_TRUE(tile);
    tile->setAnchorPoint({0, 0});
    tile->setPosition(10, 20);
    tile->setOpacity(128);
    Handle<Node> holder = makeObject<Node>();
    holder->setClipArea(Rect(0, 0, 100, 50));
    holder->addChild(tile);
    scene().addChild(holder);
    addBox(scene(), Rect(200, 200, 10, 10), Color4{255, 0, 0, 255});

    render::recordFrameQuads(true);
    draw();
    render::recordFrameQuads(false);
    const std::vector<render::FrameQuad> quads = render::lastFrameQuads();
    const std::vector<render::FrameTexture> textures = render::lastFrameTextures();
    ASSERT_EQ(2u, quads.size());
    ASSERT_EQ(2u, textures.size());

    const render::FrameQuad& sprite = quads[0];
    const render::FrameTexture& picture = textures[static_cast<size_t>(sprite.texture)];
    EXPECT_NE(std::string::npos, picture.file.find("tile.png")) << picture.file;
    EXPECT_EQ(16, picture.width);
    EXPECT_EQ(8, picture.height);
    EXPECT_FALSE(picture.rgb);
    EXPECT_EQ(render::FrameBlend::Premultiplied, sprite.blend);
    EXPECT_FALSE(sprite.shifted);
    // tl, bl, tr, br: v = 0 at the top of the picture.
    EXPECT_FLOAT_EQ(0.0f, sprite.u[0]);
    EXPECT_FLOAT_EQ(0.0f, sprite.v[0]);
    EXPECT_FLOAT_EQ(1.0f, sprite.u[3]);
    EXPECT_FLOAT_EQ(1.0f, sprite.v[3]);
    // Half opacity, premultiplied into the colour.
    EXPECT_NEAR(128, sprite.color[0][3], 1);
    EXPECT_NEAR(128, sprite.color[0][0], 1);
    ASSERT_TRUE(sprite.clipped);
    // Scene (0, 0, 100, 50) on a frame 480 pixels high.
    EXPECT_EQ(0, sprite.clip[0]);
    EXPECT_EQ(430, sprite.clip[1]);
    EXPECT_EQ(100, sprite.clip[2]);
    EXPECT_EQ(50, sprite.clip[3]);

    const render::FrameQuad& box = quads[1];
    EXPECT_FALSE(box.clipped);
    EXPECT_TRUE(textures[static_cast<size_t>(box.texture)].file.empty()) << "the renderer's own white texture";
    EXPECT_EQ(255, box.color[0][0]);
    EXPECT_EQ(0, box.color[0][1]);

    draw();
    EXPECT_TRUE(render::lastFrameQuads().empty());
    EXPECT_TRUE(render::lastFrameTextures().empty());
}
