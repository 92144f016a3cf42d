/*
 * Follows quads by content from frame to frame and keeps a texture, copied out of the frame, for
 * one that repeats. use() answers from the frame number it stamps on the entry. After Picture the
 * caller draws the quad and calls keepPicture(), and pictureOf() then hands out the texture.
 * dropUnused() goes by the same stamps, so it belongs after the frame's last use().
 */
#include "render/ShiftedQuadCache.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "eng/Log.h"

namespace eng {

bool ShiftedQuadCache::Key::operator==(const Key& other) const {
    return texture == other.texture && vertices == other.vertices && projection == other.projection &&
           viewport == other.viewport;
}

// Makes no GL call, so textures still held are only forgotten; clear(true) has to run while the
// context lives to delete them.
ShiftedQuadCache::~ShiftedQuadCache() { clear(false); }

ShiftedQuadCache::Entry* ShiftedQuadCache::find(const Key& key) {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&key](const Entry& e) { return e.key == key; });
    return found == entries_.end() ? nullptr : &*found;
}

const ShiftedQuadCache::Entry* ShiftedQuadCache::find(const Key& key) const {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&key](const Entry& e) { return e.key == key; });
    return found == entries_.end() ? nullptr : &*found;
}

ShiftedQuadCache::Use ShiftedQuadCache::use(const Key& key, const Handle<Texture>& texture, const Box& box,
                                            int frame) {
    if (box.width <= 0 || box.height <= 0) return Use::Draw;
    const long frameArea = static_cast<long>(key.viewport[2]) * key.viewport[3];
    // With a part of 8, a frame of 800x480 has 384000 pixels: a box of 240x200 (48000) just
    // passes, 240x201 does not.
    if (static_cast<long>(box.width) * box.height * kMaxFramePart > frameArea) return Use::Draw;
    Entry* entry = find(key);
    if (!entry) {
        if (entries_.size() >= kMaxPictures) return Use::Draw;
        entries_.push_back({key, texture, box, frame, 0});
        return Use::Draw;
    }
    // Met twice in one frame: it is already answered for.
    if (entry->lastFrame == frame) return entry->picture ? Use::Copy : Use::Draw;
    // First met in frame 7, a quad answers Picture in 8; if it is next met in 9, it answers Draw
    // and the count starts again from 9.
    const bool steady = entry->lastFrame == frame - 1;
    entry->lastFrame = frame;
    if (entry->picture) return Use::Copy;
    return steady ? Use::Picture : Use::Draw;
}

bool ShiftedQuadCache::keepPicture(const Key& key) {
    Entry* entry = find(key);
    if (!entry) return false;
    // Expects an entry without a picture, as the answer Picture ensures: a name already there
    // would be overwritten and never deleted.
    glGenTextures(1, &entry->picture);
    glBindTexture(GL_TEXTURE_2D, entry->picture);
    // Copied texel for pixel: nearest sampling keeps each texel as it was written.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, entry->box.x, entry->box.y, entry->box.width, entry->box.height, 0);
    if (glGetError() == GL_NO_ERROR) return true;
    // The entry itself stays, so use() can answer Picture again in the next frame.
    release(*entry, true);
    return false;
}

unsigned ShiftedQuadCache::pictureOf(const Key& key, Box& box) const {
    const Entry* entry = find(key);
    if (!entry || !entry->picture) return 0;
    box = entry->box;
    return entry->picture;
}

void ShiftedQuadCache::release(Entry& entry, bool contextLive) {
    if (contextLive && entry.picture) glDeleteTextures(1, &entry.picture);
    entry.picture = 0;
}

void ShiftedQuadCache::dropUnused(int frame) {
    // Released before the erase, since an Entry does not delete its GL texture when it is
    // destroyed.
    for (Entry& entry : entries_) {
        if (entry.lastFrame != frame) release(entry, true);
    }
    std::erase_if(entries_, [frame](const Entry& e) { return e.lastFrame != frame; });
}

void ShiftedQuadCache::clear(bool contextLive) {
    for (Entry& entry : entries_) release(entry, contextLive);
    entries_.clear();
}

}  // namespace eng
