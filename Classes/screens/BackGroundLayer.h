// The background behind every screen: one of seven full-screen pictures with a star field above
// it. Each step to the next level cross-fades to the next picture of the cycle over 3 s, starting
// a quarter second after the step while the picture decodes; when the fade ends the pictures under
// it leave the layer and their textures leave the cache, so only the picture shown is held
// between steps. The layer takes no touches.
#pragma once

#include <string>
#include <vector>

#include "LayerBase.h"
#include "RandomStarNode.h"
#include "eng/Sprite.h"

class BackGroundLayer : public LayerBase {
public:
    static constexpr int kPictureCount = 7;

    static eng::Handle<BackGroundLayer> create();

    ~BackGroundLayer() override;
    // Keeps the star field going.
    void update(float dt) override;
    // The base's set-up, then the per-frame update is scheduled.
    bool init() override;
    void onShowDone() override;
    void onHideDone() override;

    // Records the type and shows "bg_1.jpg" at once, with the star field above it.
    void onInitialize(LAYERTYPE type);
    // "bg_" + (index + 1) + ".jpg".
    static std::string pictureName(int index);
    // Uniform scale that lets a picture cover the whole screen, centred; 1 for an empty picture.
    static float coverScale(const eng::Size& picture, const eng::Size& screen);
    // Adds the picture of `index` above the others: at full opacity when it is the only one,
    // else fading in. A missing picture is logged and the current one stays.
    void createBaseNode(int index);
    // Covers `area` of the scene (the whole frame), pictures and star field with it; nothing is
    // built again, the picture shown and its fade stay.
    void fitToFrame(const eng::Rect& area);
    void createStarNode();
    void removeStarNode();
    // Moves on to the next picture of the cycle, wrapping from the seventh to the first; the
    // picture comes in (createBaseNode) a quarter second later.
    void updateBackground();
    void showBase();
    // Removes every picture older than `picture`, with its texture.
    void showBaseDone(eng::Sprite* picture);

    int getCurrentIndex() const { return currentIndex; }
    // Oldest first.
    const std::vector<eng::Handle<eng::Sprite>>& getBasePictures() const { return basePictures; }
    RandomStarNode* getStarNode() const { return starNode.get(); }

    const char* typeName() const override { return "BackGroundLayer"; }

    BackGroundLayer() = default;

private:
    // Centred, covering the layer.
    void placePicture(eng::Sprite& picture) const;

    std::vector<eng::Handle<eng::Sprite>> basePictures;
    int currentIndex = 0;
    eng::Handle<RandomStarNode> starNode;
};
