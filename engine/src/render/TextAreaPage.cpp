/*
 * Remembers one atlas page together with the rectangle on it that is kept for text. notice()
 * replaces both at once, and get() writes the caller's rectangle only when it also returns an
 * uploaded page.
 */
#include "render/TextAreaPage.h"

namespace eng {

void TextAreaPage::notice(const Handle<Texture>& page, const std::string& pagePath,
                          const std::optional<AtlasFrame>& area) {
    if (!area || area->pagePath != pagePath || page_ == page) return;
    page_ = page;
    area_ = Rect(static_cast<float>(area->x), static_cast<float>(area->y), static_cast<float>(area->w),
                 static_cast<float>(area->h));
}

Handle<Texture> TextAreaPage::get(Rect& area) const {
    if (!page_ || !page_->isUploaded()) return nullptr;
    area = area_;
    return page_;
}

void TextAreaPage::clear() { page_.reset(); }

}  // namespace eng
