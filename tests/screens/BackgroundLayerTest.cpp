// The background: the first picture at once, the 3 s cross-fade to the next of the cycle, the
// removal of what faded out (with its texture), and a missing picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BackGroundLayer.h"
#include "MenuTestSupport.h"

namespace {

// Sizes the layer before onInitialize, because the first picture's scale and place and the star
// field are checked against that size straight afterwards. An engine must already be running, so
// each test calls startEngine first.
eng::Handle<BackGroundLayer> makeBackground() {
    eng::Handle<BackGroundLayer> layer = BackGroundLayer::create();
    menutest::fitToVisibleArea(*layer);
    layer->onInitialize(LayerBase::LAYER_BACKGROUND);
    return layer;
}

// File names from the oldest picture to the newest. Comparing the whole list checks the count, the
// order and the names at once.
std::vector<std::string> pictures(const BackGroundLayer& layer) {
    std::vector<std::string> names;
    for (const auto& p : layer.getBasePictures()) names.push_back(p->getFileName());
    return names;
}

// A step's picture comes in a quarter second after the step, while it decodes.
constexpr float kStepLead = 0.25f + 1.0f / 60;

// Runs 0.25 s plus one frame of 1/60 s, so that on return the new picture has joined the list and
// its fade has barely begun. A bare updateBackground() leaves the list as it was.
void stepOnce(BackGroundLayer& layer) {
    layer.updateBackground();
    flowtest::run(kStepLead);
}

// The texture cache is asked by full path, so the name goes through the current search paths
// first.
bool cached(const std::string& name) {
    eng::Engine& engine = eng::Engine::get();
    return engine.textures().contains(engine.files().fullPathFor(name));
}

TEST(BackgroundLayer, FirstPictureFillsTheScreenAtOnceUnderTheStars) {
    menutest::startEngine();
    eng::Handle<BackGroundLayer> layer = makeBackground();
    ASSERT_EQ(pictures(*layer), std::vector<std::string>{"bg_1.jpg"});
    eng::Sprite* picture = layer->getBasePictures().front().get();
    EXPECT_EQ(picture->getOpacity(), 255) << "no fade at start-up";
    // The picture is 64 x 96, so a scale of 480 / 96 = 5 makes it 320 x 480, an exact fit for this
    // screen.
    EXPECT_FLOAT_EQ(picture->getScale(), 480.0f / 96) << "the screen's height";
    EXPECT_EQ(picture->getPosition(), eng::Vec2(160, 240));
    EXPECT_EQ(picture->getNumberOfRunningActions(), 0);

    RandomStarNode* stars = layer->getStarNode();
    ASSERT_TRUE(stars);
    EXPECT_EQ(stars->getLocalZOrder(), 1000);
    EXPECT_EQ(stars->getContentSize(), eng::Size(320, 480));
    // The stars keep to the upper part of the screen: from y = 192, which is 0.4 x 480, up to the
    // top edge.
    EXPECT_EQ(stars->getArea(), eng::Rect(0, 192, 320, 288));
    flowtest::frames(3);
    EXPECT_EQ(stars->getStars().size(), 3u) << "the per-frame update feeds the star field";
}

// The larger of the two ratios, width to width and height to height, has to win, or a band stays
// bare. At 360 x 640 the visible area is 270 x 480, and 480 / 96 = 5 beats 270 / 64 = 4.2. On the
// tablet it is 320 x 426.7, and 320 / 64 = 5 beats 426.7 / 96 = 4.4.
TEST(BackgroundLayer, PictureCoversTabletAndLandscapeScreensWithoutSideBands) {
    struct Case {
        const char* screen;
        int frameWidth, frameHeight;
        float scale;  // of the 64 x 96 picture
    };
    const Case cases[] = {
        {"tall phone: the height decides", 360, 640, 480.0f / 96},
        {"4:3 tablet: the width decides", 1536, 2048, 320.0f / 64},
        {"landscape window: the width decides", 1280, 720, 320.0f / 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        menutest::startEngine(c.frameWidth, c.frameHeight);
        eng::Handle<BackGroundLayer> layer = makeBackground();
        ASSERT_FALSE(layer->getBasePictures().empty());
        eng::Sprite* picture = layer->getBasePictures().front().get();
        EXPECT_FLOAT_EQ(picture->getScale(), c.scale);
        const eng::Size screen = layer->getContentSize();
        // Checks the result itself and not only the formula: the scaled picture reaches both
        // sides. The 0.01 allows for float rounding.
        EXPECT_GE(64 * picture->getScale(), screen.width - 0.01f);
        EXPECT_GE(96 * picture->getScale(), screen.height - 0.01f);
        EXPECT_EQ(picture->getPosition(), eng::Vec2(screen.width / 2, screen.height / 2)) << "centred";
    }
    // A picture without a size gives a scale of 1, since there is nothing to divide by.
    EXPECT_FLOAT_EQ(BackGroundLayer::coverScale(eng::Size(0, 0), eng::Size(320, 480)), 1.0f);
}

TEST(BackgroundLayer, NextPictureCrossFadesOverThreeSecondsAndTheOldOneIsFreed) {
    menutest::startEngine();
    eng::Handle<BackGroundLayer> layer = makeBackground();
    ASSERT_TRUE(cached("bg_1.jpg"));
    EXPECT_FALSE(cached("bg_2.jpg")) << "only the picture shown is held before the step";
    layer->updateBackground();
    // The index moves at the step itself, while the list of pictures changes only once the lead
    // time is over.
    EXPECT_EQ(layer->getCurrentIndex(), 1);
    EXPECT_EQ(pictures(*layer), std::vector<std::string>{"bg_1.jpg"}) << "the next one is still decoding";
    flowtest::run(kStepLead);
    ASSERT_EQ(pictures(*layer), (std::vector<std::string>{"bg_1.jpg", "bg_2.jpg"}));
    eng::Sprite* next = layer->getBasePictures().back().get();
    // One frame of the fade adds about 255 / 180 = 1.4 to the opacity, so 5 leaves room for a few
    // frames.
    EXPECT_LE(next->getOpacity(), 5) << "the fade has just begun";
    EXPECT_LT(next->getLocalZOrder(), layer->getStarNode()->getLocalZOrder());

    flowtest::run(1.5f);
    // Half of 255 is 127.5; the margin of 3 covers the frame or two by which the fade was already
    // ahead.
    EXPECT_NEAR(next->getOpacity(), 127, 3) << "halfway through the fade";
    EXPECT_EQ(pictures(*layer).size(), 2u);
    // Together with the 1.5 s above this makes 3.1 s, just past the end of the fade, when the old
    // picture is removed.
    flowtest::run(1.6f);
    EXPECT_EQ(next->getOpacity(), 255);
    EXPECT_EQ(pictures(*layer), std::vector<std::string>{"bg_2.jpg"});
    EXPECT_FALSE(cached("bg_1.jpg")) << "the faded-out texture leaves the cache";
    EXPECT_TRUE(cached("bg_2.jpg"));
    int sprites = 0;
    // The list of pictures and the layer's children are separate, so a picture dropped from the
    // list could still be drawn. The cast leaves the star field out of the count.
    for (const auto& child : layer->getChildren()) sprites += dynamic_cast<eng::Sprite*>(child.get()) ? 1 : 0;
    EXPECT_EQ(sprites, 1) << "the old picture has left the layer";
}

TEST(BackgroundLayer, SevenStepsComeBackToTheFirstPicture) {
    menutest::startEngine();
    eng::Handle<BackGroundLayer> layer = makeBackground();
    for (int step = 1; step <= 7; ++step) {
        stepOnce(*layer);
        // Longer than the 3 s fade, so each step starts from a single picture.
        flowtest::run(3.1f);
        SCOPED_TRACE(step);
        // pictureName counts from 0 while the files count from 1: step 6 shows bg_7.jpg, and step
        // 7 gives 7 % 7 = 0, which is bg_1.jpg again.
        ASSERT_EQ(pictures(*layer), std::vector<std::string>{BackGroundLayer::pictureName(step % 7)});
    }
    EXPECT_EQ(layer->getCurrentIndex(), 0);
    EXPECT_EQ(pictures(*layer), std::vector<std::string>{"bg_1.jpg"});
}

TEST(BackgroundLayer, TwoStepsWithinTheFadeLeaveExactlyOnePicture) {
    menutest::startEngine();
    eng::Handle<BackGroundLayer> layer = makeBackground();
    stepOnce(*layer);
    flowtest::run(1.0f);
    // The second step comes while bg_2 is about a third of the way in, so three pictures are
    // stacked for a while.
    stepOnce(*layer);
    ASSERT_EQ(pictures(*layer), (std::vector<std::string>{"bg_1.jpg", "bg_2.jpg", "bg_3.jpg"}));
    // By now bg_2 has faded for about 1.0 + 0.27 + 2.1 = 3.4 s and is done, while bg_3 has had
    // only about 2.1 s of its 3 s. The end of bg_2's fade may remove bg_1 alone: taking bg_3 as
    // well would cut off the picture still coming in.
    flowtest::run(2.1f);  // the middle picture's fade has ended
    EXPECT_EQ(pictures(*layer), (std::vector<std::string>{"bg_2.jpg", "bg_3.jpg"}))
        << "only pictures older than the middle one go";
    EXPECT_LT(layer->getBasePictures().back()->getOpacity(), 255) << "the newest is still fading in";
    flowtest::run(1.0f);
    EXPECT_EQ(pictures(*layer), std::vector<std::string>{"bg_3.jpg"});
}

TEST(BackgroundLayer, AMissingPictureKeepsTheCurrentOneAndTheCycleMovesOn) {
    menutest::startEngine();
    eng::Handle<BackGroundLayer> layer = makeBackground();
    eng::Files& files = eng::Engine::get().files();
    const std::vector<std::string> searchPaths = {menutest::kMenuPictures, menutest::kBoardPictures, "res/SD"};
    // Leaves out the folder of the menu pictures, so bg_2.jpg cannot be found. This comes after
    // makeBackground, which needed bg_1.jpg from there.
    files.setSearchPaths({menutest::kBoardPictures, "res/SD"});
    stepOnce(*layer);
    EXPECT_EQ(flowtest::countLog("could not found background file : bg_2.jpg"), 1);
    // The index advances even though nothing was shown; otherwise the next step would ask for
    // bg_2.jpg again.
    EXPECT_EQ(layer->getCurrentIndex(), 1);
    EXPECT_EQ(pictures(*layer), std::vector<std::string>{"bg_1.jpg"});

    files.setSearchPaths(searchPaths);
    stepOnce(*layer);
    flowtest::run(3.1f);
    EXPECT_EQ(pictures(*layer), std::vector<std::string>{"bg_3.jpg"}) << "the next step tries the following picture";
}

TEST(BackgroundLayer, StartingWithoutAnyPictureShowsOnlyTheStars) {
    menutest::startEngine();
    // Has to stand between startEngine and makeBackground, since onInitialize already looks for
    // the first picture.
    eng::Engine::get().files().setSearchPaths({menutest::kBoardPictures, "res/SD"});
    eng::Handle<BackGroundLayer> layer = makeBackground();
    EXPECT_TRUE(layer->getBasePictures().empty());
    EXPECT_EQ(flowtest::countLog("could not found background file : bg_1.jpg"), 1);
    layer->showBase();  // nothing to fade
    flowtest::frames(2);
    EXPECT_TRUE(layer->getStarNode());
}

}  // namespace
