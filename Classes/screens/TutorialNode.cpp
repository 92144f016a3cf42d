/*
 * Shows a tutorial text by fading a label in and out. initialize builds the label empty and
 * transparent from the node's width, so the content size must be set first. showTutorial fills in
 * the text and starts the fade; hideTutorial keeps the label, so the comment can be shown again.
 */
#include "TutorialNode.h"

#include "GameConstants.h"
#include "StringManager.h"
#include "eng/Actions.h"

namespace {

// The comment box, in fractions of the board's width (the node's height is not used).
constexpr float kBoxWidthOfWidth = 0.8f;
constexpr float kBoxHeightOfWidth = 0.2f;
constexpr float kBoxBottomOfWidth = 0.05f;
constexpr float kFontOfBoxHeight = 0.2f;
constexpr float kLineSpacing = 4.5f;

constexpr float kFadeInSeconds = 0.5f;
constexpr float kFadeOutSeconds = 0.5f;
constexpr float kHideSeconds = 0.2f;
// On this level the comment leaves by itself; on the others it stays until hideTutorial.
constexpr int kSelfHidingLevel = 4;
constexpr float kSelfHidingHoldSeconds = 5.0f;

}  // namespace

eng::Handle<TutorialNode> TutorialNode::create() { return eng::createObject<TutorialNode>(); }

TutorialNode::~TutorialNode() { removeCommentNode(); }

bool TutorialNode::init() { return eng::Node::init(); }

void TutorialNode::initialize(int level, PlayLayer* layer) {
    commentNumber = level;
    playLayer = layer;
    createCommentNode();
}

void TutorialNode::createCommentNode() {
    removeCommentNode();
    float width = getContentSize().width;
    // A node 800 wide gets a box of 640 by 160 at x 80, y 40, and a font size of 32.
    eng::Rect box((1.0f - kBoxWidthOfWidth) * 0.5f * width, kBoxBottomOfWidth * width,
                  kBoxWidthOfWidth * width, kBoxHeightOfWidth * width);
    commentLabel = eng::Label::create("", GameConstants::kFontMain, kFontOfBoxHeight * box.size.height,
                                      box.size, eng::HAlign::Center, eng::VAlign::Center);
    if (!commentLabel) return;
    commentLabel->setAnchorPoint({0.5f, 0.5f});
    commentLabel->setPosition(box.center());
    commentLabel->setLineSpacing(kLineSpacing);
    // Keeps the label unseen until setNewComment fades it in.
    commentLabel->setOpacity(0);
    addChild(commentLabel);
}

void TutorialNode::removeCommentNode() {
    if (!commentLabel) return;
    commentLabel->removeFromParent(true);
    commentLabel.reset();
}

void TutorialNode::showTutorial() { setNewComment(commentNumber); }

void TutorialNode::hideTutorial() {
    if (!commentLabel) return;
    // Without this, a fade-in or the timed sequence still running would work against the fade-out.
    commentLabel->stopAllActions();
    commentLabel->runAction(eng::FadeTo::create(kHideSeconds, 0));
}

void TutorialNode::setNewComment(int n) {
    if (!commentLabel) return;
    // Remembered, so a later showTutorial repeats the comment set last.
    commentNumber = n;
    commentLabel->setString(getComment(n));
    if (n == kSelfHidingLevel) {
        // Takes six seconds in all: 0.5 in, 5 held, 0.5 out.
        commentLabel->runAction(eng::Sequence::create({
            eng::FadeTo::create(kFadeInSeconds, 255),
            eng::Delay::create(kSelfHidingHoldSeconds),
            eng::FadeTo::create(kFadeOutSeconds, 0),
        }));
    } else {
        commentLabel->runAction(eng::FadeTo::create(kFadeInSeconds, 255));
    }
}

std::string TutorialNode::getComment(int n) {
    // Level 31 reads the key tutorial_31, so the string table's keys must follow the level
    // numbers.
    return StringManager::getInstance()->getString("tutorial_" + std::to_string(n));
}
