// The round menu button: two pictures that turn for ever in opposite directions at different
// speeds. A press holds both where they are; the release lets them turn on.
#pragma once

#include "ButtonBase.h"
#include "eng/Sprite.h"

class MenuButtonNode : public ButtonBase {
public:
    static eng::Handle<MenuButtonNode> create();

    ~MenuButtonNode() override;
    bool init() override;
    // Click, then halts both rotations.
    void select() override;
    // Resumes both rotations from where they stopped.
    void unselect() override;

    // Builds the back picture, then the front one, and starts their rotation.
    void initialize();
    void createFrontNode();
    void removeFrontNode();
    void createBackNode();
    void removeBackNode();
    void playAnimation();

    bool isSelected() const { return selected; }
    eng::Sprite* getFrontSprite() const { return frontSprite.get(); }
    eng::Sprite* getBackSprite() const { return backSprite.get(); }

    const char* typeName() const override { return "MenuButtonNode"; }

    MenuButtonNode() = default;

private:
    eng::Handle<eng::Sprite> createPicture(const char* name);

    bool selected = false;
    eng::Handle<eng::Sprite> frontSprite;
    eng::Handle<eng::Sprite> backSprite;
};
