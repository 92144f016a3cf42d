/*
 * Turns picture paths into frames on atlas pages and pages into textures. A path is split into
 * folder and file name for the index; decodeAhead queues worker decodes of one folder's pages, and
 * loadPage later collects them. The result of picture is a texture with no pixels of its own,
 * which keeps its page and a rectangle on it.
 */
#include "render/AtlasPages.h"

#include <filesystem>

#include "eng/Engine.h"
#include "platform/Target.h"
#include "render/DecodedPicture.h"
#include "render/PictureFiles.h"
#include "render/RenderState.h"

namespace eng {

bool AtlasPages::holds(const std::string& folder, const std::string& name) {
    // A name with a slash is refused before the index is asked, so no atlas is read for it.
    return name.find('/') == std::string::npos && index_.find(folder, name).has_value();
}

std::optional<AtlasFrame> AtlasPages::find(const std::string& fullPath) {
    const std::filesystem::path file(fullPath);
    return index_.find(file.parent_path().string(), file.filename().string());
}

std::optional<AtlasFrame> AtlasPages::textArea(const std::string& fullPath) {
    return index_.textArea(std::filesystem::path(fullPath).parent_path().string());
}

void AtlasPages::decodeAhead(const std::function<bool(const std::string& pagePath)>& isLoaded) {
    if (!target::hasThreads()) return;
    const std::string atlas = Engine::get().files().fullPathFor(AtlasIndex::kFileName);
    const std::string folder =
        atlas.empty() ? std::string() : std::filesystem::path(atlas).parent_path().string();
    // Comes before the empty check: when no atlas is found, the empty folder drops every pending
    // decode.
    decodes_.dropAllBut(folder);
    if (folder.empty()) return;
    render::ensureImageLibrary();
    for (const std::string& page : index_.pages(folder)) {
        if (decodes_.has(page) || isLoaded(page)) continue;
        decodes_.start(page, folder);
    }
}

Handle<Texture> AtlasPages::loadPage(const std::string& pagePath) {
    Handle<Texture> page = decodes_.take(pagePath);
    // A decode that failed on its worker also comes back null, so the file is then tried once more
    // here.
    return page ? page : DecodedPicture::load(pagePath);
}

bool AtlasPages::fits(const Texture& page, const AtlasFrame& frame) {
    return page.pixelWidth() == frame.pageWidth && page.pixelHeight() == frame.pageHeight;
}

Handle<Texture> AtlasPages::picture(const Handle<Texture>& page, const AtlasFrame& frame,
                                    const std::string& fullPath) {
    Handle<Texture> picture = makeObject<Texture>();
    picture->pixelWidth_ = frame.w;
    picture->pixelHeight_ = frame.h;
    picture->pixelsPerPoint_ = Engine::get().files().hostPictureDensity(fullPath);
    picture->path_ = fullPath;
    picture->page_ = page;
    const float pw = static_cast<float>(frame.pageWidth), ph = static_cast<float>(frame.pageHeight);
    // Fractions of the page, not pixels: x 512 and width 256 on a page 2048 wide give 0.25 and
    // 0.125.
    picture->pageRect_ = Rect(static_cast<float>(frame.x) / pw, static_cast<float>(frame.y) / ph,
                              static_cast<float>(frame.w) / pw, static_cast<float>(frame.h) / ph);
    return picture;
}

void AtlasPages::clear() {
    decodes_.clear();
    index_.clear();
}

}  // namespace eng
