/*
 * Shows one localised text on a button and dims it while pressed. The type is turned into a string
 * key, the key into a text, and the text into a label as large as the button. Set the content size
 * before initialize(), because the font size, wrapping area and position all come from it.
 */
#include "TextButtonNode.h"

#include "GameConstants.h"
#include "StringManager.h"
#include "eng/Actions.h"

namespace {

// A button 100 high gets a font size of 35.
constexpr float kFontSizeOfHeight = 0.35f;
constexpr float kLineSpacing = 9.0f;
constexpr uint8_t kPressedOpacity = 150;
constexpr float kPressFadeSeconds = 0.1f;

}  // namespace

eng::Handle<TextButtonNode> TextButtonNode::create() { return eng::createObject<TextButtonNode>(); }

std::string TextButtonNode::textKeyFor(int type) {
    switch (type) {
        case TEXT_FEEDBACK: return "text_feedback";
        case TEXT_RESET: return "text_reset";
        case TEXT_HELP: return "text_help";
        case TEXT_CLOSE: return "text_close";
        default: return {};
    }
}

TextButtonNode::~TextButtonNode() { removeTextNode(); }

bool TextButtonNode::init() { return ButtonBase::init(); }

void TextButtonNode::select() {
    ButtonBase::select();
    fadeLabel(kPressedOpacity);
}

void TextButtonNode::unselect() {
    ButtonBase::unselect();
    fadeLabel(255);
}

void TextButtonNode::fadeLabel(uint8_t opacity) {
    if (!label) return;
    // Replaces a press fade still under way, so the release ends at full opacity.
    label->stopAllActions();
    label->runAction(eng::FadeTo::create(kPressFadeSeconds, opacity));
}

void TextButtonNode::initialize(BUTTONTYPE type) { createTextNode(type); }

void TextButtonNode::createTextNode(BUTTONTYPE type) {
    // Runs before the text is looked up, so a type without a text also clears the previous label.
    removeTextNode();
    std::string key = textKeyFor(type);
    // An empty key skips the lookup and ends in the same early return as an empty text.
    std::string text = key.empty() ? std::string() : StringManager::getInstance()->getString(key);
    if (text.empty()) return;

    const eng::Size& size = getContentSize();
    label = eng::Label::create(text, GameConstants::kFontMain, kFontSizeOfHeight * size.height, size,
                               eng::HAlign::Center, eng::VAlign::Center);
    if (!label) return;
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(size.width * 0.5f, size.height * 0.5f);
    label->setLineSpacing(kLineSpacing);
    addChild(label);
}

void TextButtonNode::removeTextNode() {
    if (!label) return;
    label->removeFromParent(true);
    label.reset();
}
