/*
 * Follows spans of quads from frame to frame and packs a repeated span into one texture, its boxes
 * in a row. use() answers from the frame number stamped on the entry; Unknown leads to remember(),
 * which works out the layout but makes no texture yet. After Picture, beginPicture() allocates the
 * texture and keepQuad() fills one box for each quad drawn, then pictureOf() gives texture and
 * layout for the copy. dropUnused() goes by the same stamps, so it belongs after the frame's last
 * use().
 */
#include "render/ShiftedSpanCache.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace eng {

// The quads come last because they are 144 bytes each, while the other fields are short and settle
// a mismatch sooner.
bool ShiftedSpanCache::Key::operator==(const Key& other) const {
    return texture == other.texture && projection == other.projection && viewport == other.viewport &&
           quads == other.quads;
}

ShiftedSpanCache::~ShiftedSpanCache() { clear(false); }

ShiftedSpanCache::Entry* ShiftedSpanCache::find(const Key& key) {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&key](const Entry& e) { return e.key == key; });
    return found == entries_.end() ? nullptr : &*found;
}

const ShiftedSpanCache::Entry* ShiftedSpanCache::find(const Key& key) const {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&key](const Entry& e) { return e.key == key; });
    return found == entries_.end() ? nullptr : &*found;
}

ShiftedSpanCache::Use ShiftedSpanCache::use(const Key& key, int frame) {
    Entry* entry = find(key);
    if (!entry) return Use::Unknown;
    // Met twice in one frame: it is already answered for.
    if (entry->lastFrame == frame) return entry->picture.texture ? Use::Copy : Use::Draw;
    const bool steady = entry->lastFrame == frame - 1;
    entry->lastFrame = frame;
    if (entry->picture.texture) return Use::Copy;
    return steady ? Use::Picture : Use::Draw;
}

// Does not look for an equal key, so a second call for the same span would add a second entry:
// call it only after use() answered Unknown.
void ShiftedSpanCache::remember(Key key, const Handle<Texture>& texture, const std::vector<Box>& boxes, int frame) {
    if (entries_.size() >= kMaxSpans) return;
    // Asked again after clear(), which sets it back to zero, as another context may have another
    // limit.
    if (maxTextureSize_ == 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    Picture layout;
    long area = 0;
    for (const Box& box : boxes) {
        // One empty box refuses the whole span; nothing has been stored at this point.
        if (box.width <= 0 || box.height <= 0) return;
        // Boxes of 10x20 and 30x5 get the offsets 0 and 10 in a picture of 40x20. The area counts
        // the boxes alone, 200 + 150 = 350, not the unused space above the lower one.
        layout.offsets.push_back(layout.width);
        layout.width += box.width;
        layout.height = std::max(layout.height, box.height);
        area += static_cast<long>(box.width) * box.height;
    }
    const long frameArea = static_cast<long>(key.viewport[2]) * key.viewport[3];
    if (area * kMaxFramePart > frameArea || layout.width > maxTextureSize_) return;
    layout.boxes = boxes;
    entries_.push_back({std::move(key), texture, std::move(layout), frame});
}

bool ShiftedSpanCache::beginPicture(const Key& key) {
    Entry* entry = find(key);
    if (!entry) return false;
    Picture& picture = entry->picture;
    glGenTextures(1, &picture.texture);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    // Copied texel for pixel: nearest sampling keeps each texel as it was written.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Allocates storage with undefined contents. pictureOf() returns the picture from here on, so
    // every quad has to be kept before the span is copied.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (glGetError() == GL_NO_ERROR) return true;
    release(*entry, true);
    return false;
}

bool ShiftedSpanCache::keepQuad(const Key& key, size_t index) {
    Entry* entry = find(key);
    if (!entry || !entry->picture.texture || index >= entry->picture.boxes.size()) return false;
    const Picture& picture = entry->picture;
    const Box& box = picture.boxes[index];
    // Read back and uploaded, not copied on the GPU: the frame's rows run the other way from a
    // texture's, and a software GL turns such a copy into a blit that builds programs of its own
    // (about a megabyte of driver code held for the rest of the run).
    readBack_.resize(static_cast<size_t>(box.width) * box.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the bound framebuffer, so this has to happen before anything else is drawn over the
    // box.
    glReadPixels(box.x, box.y, box.width, box.height, GL_RGBA, GL_UNSIGNED_BYTE, readBack_.data());
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, picture.offsets[index], 0, box.width, box.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    readBack_.data());
    if (glGetError() == GL_NO_ERROR) return true;
    // One failed box gives up the whole picture: later keepQuad() calls for this span find no
    // texture and return false too.
    release(*entry, true);
    return false;
}

const ShiftedSpanCache::Picture* ShiftedSpanCache::pictureOf(const Key& key) const {
    const Entry* entry = find(key);
    return entry && entry->picture.texture ? &entry->picture : nullptr;
}

void ShiftedSpanCache::release(Entry& entry, bool contextLive) {
    if (contextLive && entry.picture.texture) glDeleteTextures(1, &entry.picture.texture);
    entry.picture.texture = 0;
}

void ShiftedSpanCache::dropUnused(int frame) {
    for (Entry& entry : entries_) {
        if (entry.lastFrame != frame) release(entry, true);
    }
    std::erase_if(entries_, [frame](const Entry& e) { return e.lastFrame != frame; });
}

void ShiftedSpanCache::clear(bool contextLive) {
    for (Entry& entry : entries_) release(entry, contextLive);
    entries_.clear();
    maxTextureSize_ = 0;
}

}  // namespace eng
