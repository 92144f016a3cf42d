// The loaded atlas page that keeps a clear area for the text of labels (render/TextPages fills
// the area), so that text and pictures draw in one call. Engine-internal.
#pragma once

#include <optional>
#include <string>

#include "eng/Object.h"
#include "eng/Texture.h"
#include "eng/Types.h"
#include "render/AtlasIndex.h"

namespace eng {

class TextAreaPage {
public:
    // Takes `page`, loaded from `pagePath`, as the text page when `area` lies on it.
    void notice(const Handle<Texture>& page, const std::string& pagePath,
                const std::optional<AtlasFrame>& area);
    // The page with its area (pixels, top-left origin); null while none is loaded, or when its
    // GL context has gone.
    Handle<Texture> get(Rect& area) const;
    void clear();

private:
    Handle<Texture> page_;
    Rect area_;
};

}  // namespace eng
