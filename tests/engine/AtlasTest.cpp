// Pictures on atlas pages: they draw from their rectangle of the page, batch with the other
// pictures of the page, keep sub-rectangles and nine slices, and an atlas that cannot be used
// leaves every picture to load from its own file.
#include <gtest/gtest.h>

#include <fstream>

#include "RenderTestSupport.h"
#include "eng/Label.h"
#include "eng/Sprite.h"

using namespace eng;
using namespace render_test;

namespace {

constexpr Color4 kYellow{255, 255, 0, 255};
constexpr Color4 kGrey{128, 128, 128, 255};

// A page of 40 x 24 pixels: "red.png" at (2, 2), "quad.png" at (22, 2) (16 x 16 each, in four
// quadrants red, green, blue, yellow from the top left, clockwise), grey everywhere else, so a
// picture drawn from the wrong part of the page shows grey.
Color4 pagePixel(int x, int y) {
    if (x >= 2 && x < 18 && y >= 2 && y < 18) return kRed;
    if (x >= 22 && x < 38 && y >= 2 && y < 18) {
        const bool right = x >= 30, lower = y >= 10;
        return !lower ? (right ? kGreen : kRed) : (right ? kBlue : kYellow);
    }
    return kGrey;
}

constexpr const char* kGoodAtlas = R"({
  "pages": [{"file": "atlas_0.png", "width": 40, "height": 24}],
  "frames": {
    "red.png": {"page": 0, "x": 2, "y": 2, "w": 16, "h": 16},
    "quad.png": {"page": 0, "x": 22, "y": 2, "w": 16, "h": 16}
  }
})";

class AtlasTest : public RenderTest {
protected:
    std::string folder() { return Engine::get().files().searchPaths().front(); }
    void writeAtlas(const std::string& json, bool withPage = true) {
        std::ofstream(folder() + "/atlas.json") << json;
        if (withPage) picture("atlas_0.png", 40, 24, pagePixel);
        else std::filesystem::remove(folder() + "/atlas_0.png");
        // The loose files are white: a sprite that shows white did not draw from the page.
        picture("red.png", 16, 16, solid(kWhite));
        picture("quad.png", 16, 16, solid(kWhite));
    }
    Handle<Sprite> place(Handle<Sprite> sprite, Vec2 lowerLeft) {
        EXPECT_TRUE(sprite);
        if (!sprite) return nullptr;
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(lowerLeft);
        scene().addChild(sprite);
        return sprite;
    }
};

}  // namespace

// Decoded when first used, and decoded ahead on a worker (as at launch, while the GL context is
// set up): the same texels either way.
TEST_F(AtlasTest, PicturesOfOnePageDrawFromTheirRectanglesInOneCall) {
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "page decoded ahead" : "page decoded on first use");
        TearDown();
        SetUp();
        writeAtlas(kGoodAtlas);
        if (ahead) Engine::get().textures().prefetchPages();
        Handle<Sprite> red = place(Sprite::create("red.png"), {50, 50});
        Handle<Sprite> quad = place(Sprite::create("quad.png"), {100, 50});
        ASSERT_TRUE(red && quad);
        EXPECT_EQ(red->getTexture()->page(), quad->getTexture()->page());
        EXPECT_EQ(Size(16, 16), red->getContentSize());
        EXPECT_EQ("red.png", red->getFileName());
        EXPECT_EQ(1, draw());
        // Edge texels too: a rectangle off by one texel would show the grey around it.
        for (Vec2 p : {Vec2(50.5f, 50.5f), Vec2(65.5f, 65.5f), Vec2(58, 58)}) EXPECT_TRUE(colorNear(kRed, pixelAt(p.x, p.y)));
        EXPECT_TRUE(colorNear(kRed, pixelAt(100.5f, 65.5f)));     // top left
        EXPECT_TRUE(colorNear(kGreen, pixelAt(115.5f, 65.5f)));   // top right
        EXPECT_TRUE(colorNear(kBlue, pixelAt(115.5f, 50.5f)));    // lower right
        EXPECT_TRUE(colorNear(kYellow, pixelAt(100.5f, 50.5f)));  // lower left
    }
}

// A build may leave out the loose copies of the pictures on its pages: they are there all the same.
TEST_F(AtlasTest, PicturesOnAPageNeedNoLooseFiles) {
    writeAtlas(kGoodAtlas);
    std::filesystem::remove(folder() + "/red.png");
    EXPECT_TRUE(Engine::get().files().exists("red.png"));
    EXPECT_FALSE(Engine::get().files().exists("blue.png")) << "a name no atlas holds";
    Handle<Sprite> red = place(Sprite::create("red.png"), {50, 50});
    ASSERT_TRUE(red);
    EXPECT_EQ(1, draw());
    EXPECT_TRUE(colorNear(kRed, pixelAt(58, 58)));
}

TEST_F(AtlasTest, SubRectanglesAndNineSlicesOfAPagePictureKeepTheirTexels) {
    writeAtlas(kGoodAtlas);
    Handle<Texture> texture = Engine::get().textures().get("quad.png");
    ASSERT_TRUE(texture);
    // The picture's top-right quarter, as the title cuts its pieces.
    place(Sprite::createWithTexture(texture, Rect(8, 0, 8, 8)), {20, 20});
    // Stretched to 64 x 64 with a nine-slice centre: the corners keep their colours.
    Handle<Sprite> framed = place(Sprite::createWithTexture(texture), {100, 100});
    ASSERT_TRUE(framed);
    framed->setCenterRectNormalized(Rect(0.25f, 0.25f, 0.5f, 0.5f));
    framed->setContentSize(Size(64, 64));
    EXPECT_EQ(1, draw());
    EXPECT_TRUE(colorNear(kGreen, pixelAt(20.5f, 20.5f)));
    EXPECT_TRUE(colorNear(kGreen, pixelAt(27.5f, 27.5f)));
    EXPECT_TRUE(colorNear(kRed, pixelAt(101, 162)));
    EXPECT_TRUE(colorNear(kGreen, pixelAt(162, 162)));
    EXPECT_TRUE(colorNear(kBlue, pixelAt(162, 101)));
    EXPECT_TRUE(colorNear(kYellow, pixelAt(101, 101)));
}

TEST_F(AtlasTest, AnAtlasThatCannotBeUsedLeavesThePicturesToTheirOwnFiles) {
    struct Case {
        const char* name;
        std::string json;
        bool withPage;
        const char* logged;
    };
    const Case cases[] = {
        {"not JSON", "{\"pages\": [", true, "Could not read atlas"},
        {"no frames", R"({"pages": []})", true, "Could not read atlas"},
        {"frame off its page", R"({"pages": [{"file": "atlas_0.png", "width": 40, "height": 24}],
            "frames": {"red.png": {"page": 0, "x": 30, "y": 2, "w": 16, "h": 16}}})", true, "does not lie on its page"},
        {"unknown page", R"({"pages": [{"file": "atlas_0.png", "width": 40, "height": 24}],
            "frames": {"red.png": {"page": 3, "x": 2, "y": 2, "w": 16, "h": 16}}})", true, "names no page"},
        {"page file missing", kGoodAtlas, false, "Could not use atlas page"},
        {"page of another size", R"({"pages": [{"file": "atlas_0.png", "width": 80, "height": 24}],
            "frames": {"red.png": {"page": 0, "x": 2, "y": 2, "w": 16, "h": 16}}})", true, "Could not use atlas page"},
    };
    for (const Case& c : cases) for (const bool ahead : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (ahead ? ", page decoded ahead" : ""));
        TearDown();
        SetUp();
        writeAtlas(c.json, c.withPage);
        if (ahead) Engine::get().textures().prefetchPages();
        Handle<Sprite> red = place(Sprite::create("red.png"), {50, 50});
        ASSERT_TRUE(red);
        EXPECT_EQ(nullptr, red->getTexture()->page());
        EXPECT_TRUE(logContains(c.logged));
        EXPECT_EQ(1, draw());
        EXPECT_TRUE(colorNear(kWhite, pixelAt(58, 58)));
    }
}

TEST(AtlasWithoutGraphicsTest, PicturesTakeTheirSizeFromTheFrame) {
    TempFolder folder;
    Engine::createForTests();
    setLogToStderr(false);
    Engine::get().files().setSearchPaths({folder.path()});
    std::ofstream(folder.path() + "/atlas.json") << kGoodAtlas;
    ASSERT_TRUE(writePng(folder.path() + "/red.png", 16, 16, solid(kWhite)));
    Handle<Texture> texture = Engine::get().textures().get("red.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(16, texture->pixelWidth());
    EXPECT_EQ(16, texture->pixelHeight());
    Engine::destroy();
    setLogToStderr(true);
}

// Pictures of the folder a host brought in place of the game's choice take their size in points
// from that folder's density, loose or on a page, whatever the content scale factor says.
TEST(AtlasWithoutGraphicsTest, PicturesOfAHostsFolderTakeItsDensity) {
    TempFolder folder;
    Engine::createForTests();
    setLogToStderr(false);
    Files& files = Engine::get().files();
    files.setResourceRoot(folder.path());
    std::filesystem::create_directories(folder.path() + "/res/HD");
    files.setHostPictureFolder("res/HD", 2.0f);
    files.setSearchPaths({"res/HDR"});
    Engine::get().view().setContentScaleFactor(4.8f);
    std::ofstream(folder.path() + "/res/HD/atlas.json") << kGoodAtlas;
    ASSERT_TRUE(writePng(folder.path() + "/res/HD/red.png", 16, 16, solid(kWhite)));
    ASSERT_TRUE(writePng(folder.path() + "/res/HD/loose.png", 40, 20, solid(kWhite)));
    for (const auto& [name, size] :
         {std::pair{"red.png", Size(8, 8)}, std::pair{"loose.png", Size(20, 10)}}) {
        SCOPED_TRACE(name);
        Handle<Texture> texture = Engine::get().textures().get(name);
        ASSERT_TRUE(texture);
        EXPECT_EQ(size, texture->getContentSize());
    }
    Engine::destroy();
    setLogToStderr(true);
}

// A page with a clear text area takes the text of labels that share theirs, so the labels draw in
// the pictures' call; a text too large for the area gets a page of its own.
TEST_F(AtlasTest, SharedTextGoesIntoThePagesTextAreaAndDrawsWithThePictures) {
    const Color4 clear{0, 0, 0, 0};
    picture("atlas_0.png", 120, 64, [clear](int x, int y) { return x >= 40 || y >= 20 ? clear : pagePixel(x, y); });
    std::ofstream(folder() + "/atlas.json") << R"({
      "pages": [{"file": "atlas_0.png", "width": 120, "height": 64}],
      "text": {"page": 0, "x": 40, "y": 0, "w": 80, "h": 64},
      "frames": {"red.png": {"page": 0, "x": 2, "y": 2, "w": 16, "h": 16}}
    })";
    picture("red.png", 16, 16, solid(kWhite));
    Handle<Sprite> red = place(Sprite::create("red.png"), {20, 20});
    ASSERT_TRUE(red);
    Handle<Label> small = Label::create("12", testFontPath(), 20);
    ASSERT_TRUE(small);
    small->setSharedText(true);
    small->setPosition(100, 240);
    scene().addChild(small);
    EXPECT_EQ(1, draw());
    EXPECT_TRUE(colorNear(kRed, pixelAt(28, 28)));
    EXPECT_GT(litArea().size.width, 16.0f) << "the text shows beside the picture";

    Handle<Label> large = Label::create("a long line of text", testFontPath(), 40);
    ASSERT_TRUE(large);
    large->setSharedText(true);
    large->setPosition(160, 400);
    scene().addChild(large);
    EXPECT_EQ(2, draw());
}
