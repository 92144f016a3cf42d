/*
 * Hands a screenshot request to the renderer and returns its result.
 */
#include "eng/Screenshot.h"

#include "render/RenderSystem.h"

namespace eng {

bool saveScreenshot(const std::string& path) {
    return render::savePng(path);
}

}  // namespace eng
