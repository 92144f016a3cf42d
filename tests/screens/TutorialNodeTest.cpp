// The tutorial comment laid over the board.
#include <gtest/gtest.h>

#include "GameConstants.h"
#include "LayerTestSupport.h"
#include "TutorialNode.h"

namespace {

using flowtest::run;

// Checks the tutorial comment by itself: its box and text style, when it fades in and out, and how
// its text follows the comment number. makeTutorial gives the node a board's size before
// initialising it, because the comment's box is computed from that size. The node is never added
// to a scene; its fades still advance as run steps the engine.
eng::Handle<TutorialNode> makeTutorial(int level) {
    eng::Handle<TutorialNode> node = TutorialNode::create();
    node->setAnchorPoint({0.5f, 0.5f});
    node->setContentSize({320, 416});
    node->setPosition(160, 240);
    node->initialize(level, nullptr);
    return node;
}

TEST(TutorialNode, CommentBoxInTheLowerPartOfTheBoard) {
    flowtest::startEngine();
    eng::Handle<TutorialNode> node = makeTutorial(1);
    eng::Label* comment = node->getCommentLabel();
    // The checks below go through this pointer, so a missing label must end the test here.
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(node->getCommentNumber(), 1);
    // 0.8 by 0.2 of the board's width, 0.05 of it above the bottom edge; the height is not used.
    EXPECT_EQ(comment->getBoundingBox(), eng::Rect(32, 16, 256, 64));
    EXPECT_FLOAT_EQ(comment->getFontSize(), 12.8f);
    EXPECT_EQ(comment->getHAlign(), eng::HAlign::Center);
    EXPECT_EQ(comment->getVAlign(), eng::VAlign::Center);
    EXPECT_FLOAT_EQ(comment->getLineSpacing(), 4.5f);
    EXPECT_EQ(comment->getString(), "");
    EXPECT_EQ(comment->getOpacity(), 0) << "invisible until shown";
}

TEST(TutorialNode, CommentShowsUntilHiddenExceptOnLevelFour) {
    struct CommentCase { int level; const char* key; bool hidesItself; };
    const CommentCase cases[] = {
        {1, "tutorial_1", false},
        {3, "tutorial_3", false},
        {4, "tutorial_4", true},
        {31, "tutorial_31", false},
    };
    for (const CommentCase& c : cases) {
        SCOPED_TRACE(c.level);
        // A fresh engine for each case, so no fade or clock carries over from the level before.
        flowtest::startEngine();
        eng::Handle<TutorialNode> node = makeTutorial(c.level);
        eng::Label* comment = node->getCommentLabel();
        node->showTutorial();
        EXPECT_EQ(comment->getString(), c.key);
        run(0.5f);
        EXPECT_EQ(comment->getOpacity(), 255);
        run(5.0f);
        EXPECT_EQ(comment->getOpacity(), 255) << "5.5 s in";
        // The checks at 5.5 s and 6 s bracket the moment when level 4 hides its own comment.
        run(0.5f);
        EXPECT_EQ(comment->getOpacity(), c.hidesItself ? 0 : 255) << "6 s in";

        // On level 4 the comment has already gone, so this also covers hiding twice: the opacity
        // stays at 0.
        node->hideTutorial();
        run(0.2f);
        EXPECT_EQ(comment->getOpacity(), 0);
    }
}

TEST(TutorialNode, NewCommentIsRemembered) {
    flowtest::startEngine();
    eng::Handle<TutorialNode> node = makeTutorial(2);
    node->setNewComment(3);
    EXPECT_EQ(node->getCommentNumber(), 3);
    // The text changes at once, without a call to showTutorial.
    EXPECT_EQ(node->getCommentLabel()->getString(), "tutorial_3");
}

}  // namespace
