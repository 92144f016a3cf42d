// The dark layer the scene controller lays over the screens under a popup or a question. It
// never takes touches.
#pragma once

#include <string>
#include <vector>

#include "eng/ColorLayer.h"
#include "eng/Node.h"

class DimmingOverlay {
public:
    // Builds it clear on `parent`, over the whole frame, at `zOrder`.
    void create(eng::Node& parent, int zOrder);
    // Covers the frame again after a resize.
    void fitToFrame();
    // Takes it out of the scene; create() builds it again.
    void remove();

    void dim();
    void clear();
    // Fades to dimmed or clear when it was last sent the other way.
    void settle(bool wanted);

    // One line when it was last sent the other way than wanted, or rests at another opacity.
    void check(bool wanted, std::vector<std::string>& faults) const;

    eng::ColorLayer* layer() const { return overlay.get(); }

private:
    eng::Handle<eng::ColorLayer> overlay;
    bool dimmed = false;
};
