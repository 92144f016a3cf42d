// A rectangular button that shows one localised text, wrapped inside the button. The owners
// anchor it at its bottom centre. It does not keep its type.
#pragma once

#include <string>

#include "ButtonBase.h"
#include "eng/Label.h"

class TextButtonNode : public ButtonBase {
public:
    enum BUTTONTYPE {
        TEXT_NONE = 0,
        TEXT_FEEDBACK,
        TEXT_RESET,
        TEXT_HELP,
        TEXT_CLOSE,
    };

    static eng::Handle<TextButtonNode> create();
    // The string key of a type's text; empty for TEXT_NONE and values without a text.
    static std::string textKeyFor(int type);

    ~TextButtonNode() override;
    bool init() override;
    // Click, then dims the label to opacity 150.
    void select() override;
    void unselect() override;

    void initialize(BUTTONTYPE type);
    // An empty text builds no label; the button keeps its size and still takes touches.
    void createTextNode(BUTTONTYPE type);
    void removeTextNode();

    eng::Label* getLabel() const { return label.get(); }

    const char* typeName() const override { return "TextButtonNode"; }

    TextButtonNode() = default;

private:
    void fadeLabel(uint8_t opacity);

    eng::Handle<eng::Label> label;
};
