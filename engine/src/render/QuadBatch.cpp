/*
 * Collects the textured quads of a frame into runs that one GL draw can serve, and draws them in
 * the order they came. begin() resets the frame, addQuad() drops what cannot show and extends or
 * opens a run, and submit(), called by end() or when the vertex buffer is full, uploads the
 * vertices and draws the runs. Colour shifts travel in the vertices, so shifted and plain quads
 * can share a run. Spans of shifted quads that come back unchanged are drawn once into a kept
 * picture and copied from it afterwards. The applied... fields mirror the GL state within one
 * submission.
 */
#include "render/QuadBatch.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "eng/Log.h"
#include "render/RenderState.h"
#include "render/RenderSystem.h"
#include "render/ShaderCache.h"

namespace eng {

namespace {

// The shift kinds the vertices carry (kBatchedShiftFragmentSource); 0 is none.
constexpr float kRgbShiftKind = 1.0f;
// A run whose shifted quads are all of this kind can use the value shift program and be kept as a
// picture; a quad of the other kind sets shiftsBeyondValue and rules both out.
constexpr float kValueShiftKind = 2.0f;

// Full white at the four corners leaves the texture's colours as they are, which lets submit()
// draw an opaque run with the copy program.
bool isWhite(const Quad& quad) {
    const Color4 white{255, 255, 255, 255};
    return quad.tl.color == white && quad.bl.color == white && quad.tr.color == white && quad.br.color == white;
}

}  // namespace

QuadBatch::~QuadBatch() { releaseResources(); }

// Can be called again for a new context, since it releases what it held first. When it fails
// white_ stays null, and addQuad() then ignores every quad.
bool QuadBatch::createResources() {
    releaseResources();
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = Texture::createFromPixels(whitePixel, 1, 1);
    Handle<ShaderProgram> standard = ShaderProgram::standard();
    if (!white_ || !standard || !standard->isLinked()) {
        log("Could not set up the renderer's standard program and texture");
        releaseResources();
        return false;
    }
    // addQuad() recognises the standard program by comparing with this very object; another
    // ProgramState made on the same program counts as a program of its own.
    standardState_ = ProgramState::create(standard);

    // The indices never change, so they are written once for the largest batch. They are 16 bits
    // wide, which holds while kMaxQuads * 4 is at most 65536.
    std::vector<uint16_t> indices(static_cast<size_t>(kMaxQuads) * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        // Corners arrive as tl, bl, tr, br: two triangles sharing the bl-tr diagonal.
        uint16_t first = static_cast<uint16_t>(q * 4);
        // Quad 2 starts at vertex 8 and gets the indices 8, 9, 10 and 10, 9, 11.
        uint16_t* out = &indices[static_cast<size_t>(q) * 6];
        out[0] = first; out[1] = first + 1; out[2] = first + 2;
        out[3] = first + 2; out[4] = first + 1; out[5] = first + 3;
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    vertices_.reserve(1024);
    // Pictures of shifted spans are first drawn on the frame, and need its alpha to be blended
    // later; with fewer than 8 bits of it planPictures() makes none.
    int alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    frameHasAlpha_ = alphaBits >= 8;
    return true;
}

// Buffer names are deleted only while there is a surface, but forgotten in either case, so that no
// later call uses a name from an old context. The tried flags go back to false with their
// programs, which lets them be built again.
void QuadBatch::releaseResources() {
    if (render::hasSurface()) {
        if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
        if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    }
    vertexBuffer_ = indexBuffer_ = 0;
    white_.reset();
    standardState_.reset();
    shiftState_.reset();
    shiftProgramTried_ = false;
    valueShiftState_.reset();
    valueShiftProgramTried_ = false;
    copyState_.reset();
    copyProgramTried_ = false;
    pictures_.clear(render::hasSurface());
    spans_.clear();
    // Starts the count over, so the first frame after a new createResources() again draws without
    // the copy program and the builds are spread over the frames after it.
    framesEnded_ = 0;
    vertices_.clear();
    batches_.clear();
}

// Makes no GL call: the projection is copied for culling now and for the uniform at submit(). The
// recorded quads are dropped here and not in submit(), because a frame may take several
// submissions.
void QuadBatch::begin(const float projection[16], float frameWidth, float frameHeight) {
    std::memcpy(projection_, projection, sizeof(projection_));
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    recorded_.clear();
    recordedTextures_.clear();
    vertices_.clear();
    batches_.clear();
    drawCalls_ = 0;
    quads_ = 0;
    boundTextures_.clear();
    clipRects_.clear();
    clipStack_.clear();
    // The clear waits for the first submit(), so that an opaque quad over the whole frame can make
    // it unnecessary.
    clearPending_ = true;
    covered_ = false;
}

// Positions are in scene space. A null texture means plain white and a null state the standard
// program. The tests run from culling to batching, so a dropped quad never splits a run.
void QuadBatch::addQuad(const Quad& quad, Texture* texture, ProgramState* state, Blend blend) {
    if (!white_) return;
    if (!texture) texture = white_.get();
    // A texture made without a context (or for an old one) has nothing to show.
    if (!texture->isUploaded()) return;
    if (!state) state = standardState_.get();

    if (isOutsideFrame(quad) || isOutsideClip(quad)) return;
    // Each corner must be zero in colour as well as alpha: with premultiplied blending a corner of
    // alpha 0 that still has colour adds light to the frame.
    const bool clear = quad.tl.color == Color4{0, 0, 0, 0} && quad.bl.color == Color4{0, 0, 0, 0} &&
                       quad.tr.color == Color4{0, 0, 0, 0} && quad.br.color == Color4{0, 0, 0, 0};
    if (clear) return;
    // Decided before a shifted quad is switched to the standard state below, so a shifted quad is
    // never opaque. submit() relies on this when it gives opaque runs to the copy program.
    const bool opaque = texture->isOpaque() && state == standardState_.get() && quad.tl.color.a == 255 &&
                        quad.bl.color.a == 255 && quad.tr.color.a == 255 && quad.br.color.a == 255;
    const int clip = clipStack_.empty() ? kNoClip : clipStack_.back();
    if (opaque && clip == kNoClip && coversFrame(quad)) {
        // Nothing queued so far can show through, nor can the cleared frame.
        vertices_.clear();
        // The clip rectangles stay, because the open clips on the stack still name them by index.
        batches_.clear();
        covered_ = true;
    }

    float shift[4] = {0, 0, 0, 0};
    // A shift that fits in the vertices moves there from the uniforms, and the quad takes the
    // standard state, so it can join the plain quads around it instead of breaking the run.
    const bool shifted = batchedShift(*state, shift);
    if (shifted) state = standardState_.get();

    // Comes before the run is looked up: submit() empties batches_, and the quad then opens a new
    // run at vertex 0.
    if (vertices_.size() >= static_cast<size_t>(kMaxQuads) * 4) submit();
    BatchKey key{texture->glName(), state, blend, opaque, clip};
    if (batches_.empty() || !batches_.back().key.drawsLike(key)) {
        batches_.push_back({key, Handle<Texture>(texture), Handle<ProgramState>(state),
                            static_cast<int>(vertices_.size() / 4), 0});
    }
    Batch& run = batches_.back();
    ++run.quads;
    // One blended quad turns blending on for the whole run. The opaque quads in it look the same,
    // as their alpha of 1 leaves nothing of what lies below.
    run.key.opaque = run.key.opaque && opaque;
    run.white = run.white && isWhite(quad);
    if (shifted) {
        run.hasShifted = true;
        run.shiftsBeyondValue = run.shiftsBeyondValue || shift[0] != kValueShiftKind;
    }
    // The order tl, bl, tr, br is the one the index buffer expects. The four corners carry the
    // same shift, so isShifted() needs to read just the first.
    for (const Vertex* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        vertices_.push_back({corner->pos.x, corner->pos.y, corner->uv.x, corner->uv.y, corner->color.r,
                             corner->color.g, corner->color.b, corner->color.a,
                             {shift[0], shift[1], shift[2], shift[3]}});
    }
}

// ==== clipping =================================================================================

QuadBatch::PixelRect QuadBatch::toPixels(const Rect& sceneArea) const {
    // Gives a rectangle with its origin at the frame's lower left, as glScissor takes it. In a
    // frame 800 wide, clip x from -0.5 to 0.5 becomes pixels 200 to 600. The smaller corner is
    // sought on each axis because the projection may flip it, and the edges are rounded rather
    // than the size, so areas that share an edge meet without a gap.
    const Vec2 a = toClip(sceneArea.origin);
    const Vec2 b = toClip(sceneArea.origin + Vec2(sceneArea.size.width, sceneArea.size.height));
    auto pixel = [](float clip, float frame) { return (clip + 1.0f) / 2.0f * frame; };
    const int x0 = static_cast<int>(std::lround(pixel(std::min(a.x, b.x), frameWidth_)));
    const int x1 = static_cast<int>(std::lround(pixel(std::max(a.x, b.x), frameWidth_)));
    const int y0 = static_cast<int>(std::lround(pixel(std::min(a.y, b.y), frameHeight_)));
    const int y1 = static_cast<int>(std::lround(pixel(std::max(a.y, b.y), frameHeight_)));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The stack holds indices into clipRects_, or kNoClip. Each stored rectangle is already cut by
// those outside it, so cutting by the top one is enough.
void QuadBatch::pushClip(const Rect& sceneArea) {
    PixelRect area = toPixels(sceneArea);
    const int outer = clipStack_.empty() ? kNoClip : clipStack_.back();
    if (outer != kNoClip) {
        const PixelRect& o = clipRects_[static_cast<size_t>(outer)];
        const int x0 = std::max(area.x, o.x), y0 = std::max(area.y, o.y);
        const int x1 = std::min(area.x + area.width, o.x + o.width);
        const int y1 = std::min(area.y + area.height, o.y + o.height);
        // An outer clip of x 100 to 300 and an area of x 250 to 350 leave x 250 and width 50.
        // Areas that do not meet get width or height 0, and isOutsideClip() then drops every quad
        // until the matching popClip().
        area = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    const int frameW = static_cast<int>(frameWidth_), frameH = static_cast<int>(frameHeight_);
    // A clip that takes in the whole frame changes nothing, and keeps the batches whole.
    const bool wholeFrame = area.x <= 0 && area.y <= 0 && area.x + area.width >= frameW &&
                            area.y + area.height >= frameH;
    if (wholeFrame) {
        // An entry is pushed even so, since popClip() takes one off for each pushClip().
        clipStack_.push_back(outer);
        return;
    }
    // Screens side by side clip to the same rectangle: one index for it keeps their quads in one
    // batch.
    const auto same = std::find_if(clipRects_.begin(), clipRects_.end(), [&area](const PixelRect& r) {
        return r.x == area.x && r.y == area.y && r.width == area.width && r.height == area.height;
    });
    if (same != clipRects_.end()) {
        clipStack_.push_back(static_cast<int>(same - clipRects_.begin()));
        return;
    }
    clipRects_.push_back(area);
    clipStack_.push_back(static_cast<int>(clipRects_.size()) - 1);
}

void QuadBatch::popClip() {
    // The rectangle itself stays in clipRects_ until the next begin(), as queued runs still refer
    // to it by index.
    if (!clipStack_.empty()) clipStack_.pop_back();
}

// True only when the four corners lie beyond the same edge, touching included. A turned quad that
// passes a corner of the clip may be kept though nothing of it shows; the scissor cuts it then.
bool QuadBatch::isOutsideClip(const Quad& quad) const {
    if (clipStack_.empty() || clipStack_.back() == kNoClip) return false;
    const PixelRect& r = clipRects_[static_cast<size_t>(clipStack_.back())];
    if (r.width == 0 || r.height == 0) return true;
    auto toPixel = [this](const Vec2& p) {
        const Vec2 c = toClip(p);
        return Vec2((c.x + 1.0f) / 2.0f * frameWidth_, (c.y + 1.0f) / 2.0f * frameHeight_);
    };
    const Vec2 c[4] = {toPixel(quad.tl.pos), toPixel(quad.bl.pos), toPixel(quad.tr.pos), toPixel(quad.br.pos)};
    auto all = [&c](auto outside) { return outside(c[0]) && outside(c[1]) && outside(c[2]) && outside(c[3]); };
    const float left = static_cast<float>(r.x), right = static_cast<float>(r.x + r.width);
    const float bottom = static_cast<float>(r.y), top = static_cast<float>(r.y + r.height);
    return all([left](Vec2 v) { return v.x <= left; }) || all([right](Vec2 v) { return v.x >= right; }) ||
           all([bottom](Vec2 v) { return v.y <= bottom; }) || all([top](Vec2 v) { return v.y >= top; });
}

// Skips the GL calls when the clip is the one in force. That holds only while appliedClip_ matches
// the real scissor state, which is why submit() starts and ends with no clip.
void QuadBatch::applyClip(int clip) {
    if (clip == appliedClip_) return;
    if (clip == kNoClip) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        const PixelRect& r = clipRects_[static_cast<size_t>(clip)];
        if (appliedClip_ == kNoClip) glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.width, r.height);
    }
    appliedClip_ = clip;
}

// ==== colour shifts ============================================================================

ProgramState* QuadBatch::batchedShiftState() {
    // Built on the first shifted quad: the title draws none, and the launch is spared its compile.
    if (!shiftProgramTried_) {
        // Set before the attempt, so a program that does not build is not compiled again for each
        // quad; the result is null until the resources are made anew.
        shiftProgramTried_ = true;
        Handle<ShaderProgram> shift =
            ShaderProgram::create(render::kBatchedShiftVertexSource, render::kBatchedShiftFragmentSource);
        if (shift && shift->isLinked()) shiftState_ = ProgramState::create(shift);
    }
    return shiftState_.get();
}

// Null is an ordinary answer: submit() then keeps the standard program, and planPictures() makes
// no pictures.
ProgramState* QuadBatch::copyState() {
    // The first frame draws with the standard program, which gives the same pixels: the launch's
    // way to its first picture is spared this compile.
    if (framesEnded_ == 0) return nullptr;
    if (!copyProgramTried_) {
        copyProgramTried_ = true;
        Handle<ShaderProgram> copy = ShaderProgram::createWithStandardVertex(render::kCopyFragmentSource);
        if (copy && copy->isLinked()) copyState_ = ProgramState::create(copy);
    }
    return copyState_.get();
}

// When this is null submit() falls back on the batched shift program, which handles the value kind
// too.
ProgramState* QuadBatch::valueShiftState() {
    if (!valueShiftProgramTried_) {
        valueShiftProgramTried_ = true;
        Handle<ShaderProgram> shift =
            ShaderProgram::create(render::kValueShiftVertexSource, render::kValueShiftFragmentSource);
        if (shift && shift->isLinked()) valueShiftState_ = ProgramState::create(shift);
    }
    return valueShiftState_.get();
}

// Fills `shift` with the kind and three amounts, and returns true when the quad can be drawn from
// its vertices. An Hsv shift of 0, 0, -0.3 gives 2, 0, 0, -0.3. On false the caller keeps the
// quad's own program, and `shift` is untouched.
bool QuadBatch::batchedShift(const ProgramState& state, float shift[4]) {
    const ColorShift kind = state.program()->colorShift();
    if (kind == ColorShift::None || !batchedShiftState()) return false;
    // Amounts stay 0 when the uniform was never set or is shorter than three values. The quad
    // still counts as shifted, because isShifted() looks at the kind.
    float amount[3] = {0, 0, 0};
    auto uniform = state.uniforms().find(kColorShiftUniform);
    if (uniform != state.uniforms().end()) {
        for (size_t i = 0; i < 3 && i < uniform->second.size(); ++i) amount[i] = uniform->second[i];
    }
    // A shift of hue or saturation keeps its own program (see kBatchedShiftFragmentSource).
    if (kind == ColorShift::Hsv && (amount[0] != 0.0f || amount[1] != 0.0f)) return false;
    shift[0] = kind == ColorShift::Rgb ? kRgbShiftKind : kValueShiftKind;
    shift[1] = amount[0];
    shift[2] = amount[1];
    shift[3] = amount[2];
    return true;
}

// Uses the x and y rows of the column-major matrix for a point at z 0 and does not divide by w, so
// the projection must be one without perspective.
Vec2 QuadBatch::toClip(const Vec2& p) const {
    return {projection_[0] * p.x + projection_[4] * p.y + projection_[12],
            projection_[1] * p.x + projection_[5] * p.y + projection_[13]};
}

bool QuadBatch::isOutsideFrame(const Quad& quad) const {
    const Vec2 c[4] = {toClip(quad.tl.pos), toClip(quad.bl.pos), toClip(quad.tr.pos), toClip(quad.br.pos)};
    auto all = [&c](auto outside) { return outside(c[0]) && outside(c[1]) && outside(c[2]) && outside(c[3]); };
    return all([](Vec2 v) { return v.x <= -1.0f; }) || all([](Vec2 v) { return v.x >= 1.0f; }) ||
           all([](Vec2 v) { return v.y <= -1.0f; }) || all([](Vec2 v) { return v.y >= 1.0f; });
}

bool QuadBatch::coversFrame(const Quad& quad) const {
    const Vec2 tl = toClip(quad.tl.pos), bl = toClip(quad.bl.pos), tr = toClip(quad.tr.pos), br = toClip(quad.br.pos);
    // Only an upright rectangle (in frame space) is recognised; turned pictures never cover.
    const bool upright = tl.x == bl.x && tr.x == br.x && tl.y == tr.y && bl.y == br.y;
    if (!upright) return false;
    // Sorting the edges lets a mirrored picture, or a projection with y pointing down, cover the
    // frame as well.
    const float x0 = std::min(tl.x, tr.x), x1 = std::max(tl.x, tr.x);
    const float y0 = std::min(tl.y, bl.y), y1 = std::max(tl.y, bl.y);
    return x0 <= -1.0f && x1 >= 1.0f && y0 <= -1.0f && y1 >= 1.0f;
}

int QuadBatch::end() {
    submit();
    // Takes the same frame number that planPictures() passed to use() and remember(), so it has to
    // run before the count goes up.
    pictures_.dropUnused(framesEnded_);
    ++framesEnded_;
    stats_ = {drawCalls_, quads_, static_cast<int>(boundTextures_.size())};
    return drawCalls_;
}

// blendingOff_, blendSet_ and appliedBlend_ stand for the GL state. The blend function is not
// touched for an opaque run; the next blended run sets it if it differs from the last one applied.
void QuadBatch::applyBlend(const BatchKey& key) {
    if (key.opaque != blendingOff_) {
        if (key.opaque) glDisable(GL_BLEND);
        else glEnable(GL_BLEND);
        blendingOff_ = key.opaque;
    }
    if (key.opaque) return;
    if (!blendSet_ || key.blend != appliedBlend_) {
        if (key.blend == Blend::Premultiplied) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        appliedBlend_ = key.blend;
        blendSet_ = true;
    }
}

// The uniforms are sent again each time the program state changes within a submission. Names the
// program does not have are skipped.
void QuadBatch::applyProgram(ProgramState& state) {
    ShaderProgram* program = state.program();
    glUseProgram(program->glName());
    int projection = program->uniformLocation("u_projection");
    if (projection >= 0) glUniformMatrix4fv(projection, 1, GL_FALSE, projection_);
    int sampler = program->uniformLocation("u_texture");
    if (sampler >= 0) glUniform1i(sampler, 0);
    for (const auto& [name, values] : state.uniforms()) {
        int location = program->uniformLocation(name);
        if (location < 0) continue;
        // The number of values picks the uniform's type, from float to vec4; a list that is empty
        // or longer than four is ignored.
        switch (values.size()) {
            case 1: glUniform1fv(location, 1, values.data()); break;
            case 2: glUniform2fv(location, 1, values.data()); break;
            case 3: glUniform3fv(location, 1, values.data()); break;
            case 4: glUniform4fv(location, 1, values.data()); break;
            default: break;
        }
    }
}

// `first` and `count` are in quads and need not span the whole run, so a run can be drawn in
// pieces with different programs. The caller's state is used in place of the one in the batch.
void QuadBatch::drawRun(ProgramState* state, const Batch& batch, int first, int count) {
    // A stand-in program (made without a context) cannot draw; its quads are dropped.
    if (count <= 0 || !state->program()->isLinked()) return;
    if (state != appliedState_) {
        applyProgram(*state);
        appliedState_ = state;
    }
    applyBlend(batch.key);
    applyClip(batch.key.clip);
    glBindTexture(GL_TEXTURE_2D, batch.key.texture);
    if (std::find(boundTextures_.begin(), boundTextures_.end(), batch.key.texture) == boundTextures_.end())
        boundTextures_.push_back(batch.key.texture);
    quads_ += count;
    // Six 16-bit indices a quad: quad 10 starts at index 60, which is byte 120 of the index
    // buffer.
    const size_t firstIndex = static_cast<size_t>(first) * 6;
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(firstIndex * sizeof(uint16_t)));
    ++drawCalls_;
}

// Returns the texture's place in recordedTextures_, adding it when its GL name is new. A texture
// that lies on a page is recorded as that page, so textures sharing one give a single entry.
int QuadBatch::recordTexture(const Texture& texture) {
    const Texture& drawn = texture.page() ? *texture.page() : texture;
    const unsigned id = drawn.glName();
    const auto known = std::find_if(recordedTextures_.begin(), recordedTextures_.end(),
                                    [id](const render::FrameTexture& t) { return t.id == id; });
    if (known != recordedTextures_.end()) return static_cast<int>(known - recordedTextures_.begin());
    recordedTextures_.push_back(
        {id, drawn.pixelWidth(), drawn.pixelHeight(), drawn.bytesPerTexel() == 3, drawn.getPath()});
    return static_cast<int>(recordedTextures_.size()) - 1;
}

bool QuadBatch::isShifted(int quad) const { return vertices_[static_cast<size_t>(quad) * 4].shift[0] != 0.0f; }

void QuadBatch::drawShiftedRun(const Batch& batch, ProgramState* shift) {
    // Each stretch of shifted quads takes the shift program and every stretch between them the
    // standard one: a plain quad costs a software rasteriser a fraction of a shifted one's pixels,
    // and the steady board's few darkened tiles lie among plain ones.
    const int end = batch.firstQuad + batch.quads;
    for (int first = batch.firstQuad; first < end;) {
        if (const SpanCopy* span = spanCopyAt(first)) {
            // The span from the first shifted quad to the last, copied in one call.
            Batch copy = batch;
            // The run's blend and clip still apply to the copy; just the texture is exchanged for
            // the picture. The plain quads inside the span are in the picture too, so the loop
            // skips them.
            copy.key.texture = span->picture;
            drawRun(copyState(), copy, span->firstCopy, span->quads);
            first += span->quads;
            continue;
        }
        // For quads plain, shifted, shifted, plain this makes three draws, of 1, 2 and 1 quads,
        // and keeps their order.
        const bool shifted = isShifted(first);
        int next = first + 1;
        while (next < end && isShifted(next) == shifted) ++next;
        drawRun(shifted ? shift : batch.state.get(), batch, first, next - first);
        first = next;
    }
}

// ==== pictures of steady shifted spans ==========================================================

static_assert(sizeof(float) * 8 + 4 == ShiftedSpanCache::kVertexBytes / 4, "a quad's key holds four GPU vertices");

// Holds what decides the span's pixels: the raw vertices, 144 bytes a quad, the texture,
// projection and viewport. A change in any of them gives another key. The clip is left out,
// because pictures are drawn unclipped and the clip is applied to the copy.
ShiftedSpanCache::Key QuadBatch::spanKey(const Batch& batch, int first, int count) const {
    ShiftedSpanCache::Key key;
    key.quads.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::memcpy(key.quads[static_cast<size_t>(i)].data(), &vertices_[static_cast<size_t>(first + i) * 4],
                    ShiftedSpanCache::kVertexBytes);
    }
    key.texture = batch.key.texture;
    std::copy(std::begin(projection_), std::end(projection_), key.projection.begin());
    std::copy(std::begin(viewport_), std::end(viewport_), key.viewport.begin());
    return key;
}

// The whole pixels a quad may touch, rounded outwards and cut to the viewport: edges at 10.3 and
// 20.6 give left 10 and width 11.
ShiftedSpanCache::Box QuadBatch::frameBox(int quad) const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int corner = 0; corner < 4; ++corner) {
        const GpuVertex& v = vertices_[static_cast<size_t>(quad) * 4 + static_cast<size_t>(corner)];
        const Vec2 clip = toClip({v.x, v.y});
        const float x = static_cast<float>(viewport_[0]) + (clip.x + 1.0f) / 2.0f * static_cast<float>(viewport_[2]);
        const float y = static_cast<float>(viewport_[1]) + (clip.y + 1.0f) / 2.0f * static_cast<float>(viewport_[3]);
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // A pixel is drawn when its centre lies inside: the rasteriser's own rounding of a corner is
    // far below the half pixel between the outermost centres and these edges.
    const int left = std::max(viewport_[0], static_cast<int>(std::floor(x0)));
    const int bottom = std::max(viewport_[1], static_cast<int>(std::floor(y0)));
    const int right = std::min(viewport_[0] + viewport_[2], static_cast<int>(std::ceil(x1)));
    const int top = std::min(viewport_[1] + viewport_[3], static_cast<int>(std::ceil(y1)));
    return {left, bottom, right - left, top - bottom};
}

// Appends a quad that lands on the very pixels of its box, one texel to a pixel. The box is taken
// back to scene space because the copy goes through the same projection as everything else, which
// must therefore be invertible.
void QuadBatch::queueCopyQuad(const ShiftedSpanCache::Picture& picture, size_t index) {
    // Scene space from frame pixels: the inverse of the projection's plane part.
    const double a = projection_[0], b = projection_[4], c = projection_[1], d = projection_[5];
    const double det = a * d - b * c;
    auto toScene = [&](int px, int py) {
        const double cx = (px - viewport_[0]) * 2.0 / viewport_[2] - 1.0 - projection_[12];
        const double cy = (py - viewport_[1]) * 2.0 / viewport_[3] - 1.0 - projection_[13];
        return Vec2(static_cast<float>((d * cx - b * cy) / det), static_cast<float>((a * cy - c * cx) / det));
    };
    const ShiftedSpanCache::Box& box = picture.boxes[index];
    const int x0 = box.x, y0 = box.y, x1 = box.x + box.width, y1 = box.y + box.height;
    // The boxes lie side by side in the picture, each from its first row: a box 11 wide at offset
    // 22 of a picture 64 wide runs from u 22/64 to 33/64.
    const float u0 = static_cast<float>(picture.offsets[index]) / static_cast<float>(picture.width);
    const float u1 = static_cast<float>(picture.offsets[index] + box.width) / static_cast<float>(picture.width);
    const float v1 = static_cast<float>(box.height) / static_cast<float>(picture.height);
    // Corners in the order tl, bl, tr, br; the picture's first row is the frame's lowest.
    const struct {
        int x, y;
        float u, v;
    } corners[4] = {{x0, y1, u0, v1}, {x0, y0, u0, 0}, {x1, y1, u1, v1}, {x1, y0, u1, 0}};
    for (const auto& corner : corners) {
        const Vec2 p = toScene(corner.x, corner.y);
        vertices_.push_back({p.x, p.y, corner.u, corner.v, 255, 255, 255, 255, {0, 0, 0, 0}});
    }
}

// Chooses the spans to be copied this time. The copies are appended behind the queued quads, so
// the runs' own numbers stay valid, but this has to happen before submit() uploads the vertices.
void QuadBatch::planPictures() {
    spans_.clear();
    if (!frameHasAlpha_) return;
    bool viewportRead = false;
    for (size_t b = 0; b < batches_.size(); ++b) {
        const Batch& batch = batches_[b];
        // Premultiplied colour drawn over a cleared box is left there unchanged, and blending the
        // copy gives what the quad itself would have given. With the other blend, alpha would be
        // multiplied in twice.
        if (!batch.hasShifted || batch.shiftsBeyondValue || batch.key.blend != Blend::Premultiplied) continue;
        // Neither is there on the launch's first frame (buildProgramsAhead), nor when one did not
        // build: no pictures then.
        if (!copyState() || !valueShiftState()) return;
        if (!viewportRead) {
            glGetIntegerv(GL_VIEWPORT, viewport_);
            viewportRead = true;
        }
        // Plain quads at both ends are left out: in a run of 10 to 19 with 12 and 17 shifted, the
        // span is 12 to 17, six quads. hasShifted guarantees that both searches stop.
        int first = batch.firstQuad, last = batch.firstQuad + batch.quads - 1;
        while (!isShifted(first)) ++first;
        while (!isShifted(last)) --last;
        const int count = last - first + 1;
        // The copies share the buffer and its fixed indices with the real quads; a span without
        // room for them is drawn directly.
        if (vertices_.size() + static_cast<size_t>(count) * 4 > static_cast<size_t>(kMaxQuads) * 4) continue;
        ShiftedSpanCache::Key key = spanKey(batch, first, count);
        const ShiftedSpanCache::Use use = pictures_.use(key, framesEnded_);
        // A span not known yet is only remembered, with its boxes, and drawn directly this time.
        if (use == ShiftedSpanCache::Use::Unknown) {
            std::vector<ShiftedSpanCache::Box> boxes;
            for (int q = first; q <= last; ++q) boxes.push_back(frameBox(q));
            pictures_.remember(std::move(key), batch.texture, boxes, framesEnded_);
            continue;
        }
        if (use == ShiftedSpanCache::Use::Draw) continue;
        // A picture is drawn on the frame before anything else of it: in its first submission.
        const bool isNew = use == ShiftedSpanCache::Use::Picture;
        // Making a picture overwrites parts of the frame, which is harmless only while the frame's
        // clear is still to come. A span refused here is drawn directly.
        if (isNew && (!clearPending_ || !pictures_.beginPicture(key))) continue;
        const ShiftedSpanCache::Picture* picture = pictures_.pictureOf(key);
        if (!picture) continue;
        const int firstCopy = static_cast<int>(vertices_.size() / 4);
        for (size_t i = 0; i < static_cast<size_t>(count); ++i) queueCopyQuad(*picture, i);
        spans_.push_back({b, first, count, firstCopy, picture->texture, isNew, std::move(key)});
    }
}

void QuadBatch::drawNewPictures() {
    // Each quad alone on its own cleared box of the frame, at the frame's pixels; the frame's
    // clear follows. The box's scissor stays on through drawRun, whose runs here have no clip.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    for (SpanCopy& span : spans_) {
        if (!span.isNew) continue;
        // A copy of the run, so that the clip is removed for the picture alone. With kNoClip,
        // which submit() has just set as the applied clip, applyClip() does nothing and the
        // scissor of the box survives.
        Batch unclipped = batches_[span.batch];
        unclipped.key.clip = kNoClip;
        const ShiftedSpanCache::Picture* picture = pictures_.pictureOf(span.key);
        glEnable(GL_SCISSOR_TEST);
        for (int i = 0; picture && i < span.quads; ++i) {
            const int q = span.firstQuad + i;
            const ShiftedSpanCache::Box& box = picture->boxes[static_cast<size_t>(i)];
            glScissor(box.x, box.y, box.width, box.height);
            glClear(GL_COLOR_BUFFER_BIT);
            drawRun(isShifted(q) ? valueShiftState() : unclipped.state.get(), unclipped, q, 1);
            // A quad that cannot be kept makes the whole picture unusable: with the name at 0
            // spanCopyAt() passes the span over, and its quads are drawn directly.
            if (!pictures_.keepQuad(span.key, static_cast<size_t>(i))) span.picture = 0;
            if (!span.picture) break;
        }
        glDisable(GL_SCISSOR_TEST);
    }
}

// Matches a span's first quad alone. That is enough, because the quads before it in its run are
// plain, so a stretch in drawShiftedRun() ends exactly there.
const QuadBatch::SpanCopy* QuadBatch::spanCopyAt(int quad) const {
    for (const SpanCopy& span : spans_) {
        if (span.firstQuad == quad && span.picture) return &span;
    }
    return nullptr;
}

// Records the quads as they were added, without the copies, in frame pixels counted from the top.
void QuadBatch::recordBatch(const Batch& batch) {
    const int texture = recordTexture(*batch.texture);
    const bool ownProgram = batch.state.get() != standardState_.get();
    for (int q = batch.firstQuad; q < batch.firstQuad + batch.quads; ++q) {
        render::FrameQuad quad{};
        quad.opaque = batch.key.opaque;
        quad.blend = batch.key.opaque                          ? render::FrameBlend::None
                     : batch.key.blend == Blend::Premultiplied ? render::FrameBlend::Premultiplied
                                                               : render::FrameBlend::Alpha;
        quad.texture = texture;
        quad.clipped = batch.key.clip != kNoClip;
        if (quad.clipped) {
            const PixelRect& r = clipRects_[static_cast<size_t>(batch.key.clip)];
            quad.clip[0] = r.x;
            // Turns the lower-left origin into an upper-left one: in a frame 600 high, y 100 and
            // height 50 become 450.
            quad.clip[1] = static_cast<int>(frameHeight_) - r.y - r.height;
            quad.clip[2] = r.width;
            quad.clip[3] = r.height;
        }
        // Set for any program other than the standard one, and below also for a shift carried in
        // the vertices.
        quad.shifted = ownProgram;
        for (int corner = 0; corner < 4; ++corner) {
            const GpuVertex& v = vertices_[static_cast<size_t>(q) * 4 + static_cast<size_t>(corner)];
            const Vec2 clip = toClip({v.x, v.y});
            quad.x[corner] = (clip.x + 1.0f) / 2.0f * frameWidth_;
            quad.y[corner] = (1.0f - clip.y) / 2.0f * frameHeight_;
            quad.u[corner] = v.u;
            quad.v[corner] = v.v;
            const uint8_t rgba[4] = {v.r, v.g, v.b, v.a};
            std::memcpy(quad.color[corner], rgba, sizeof rgba);
            quad.shifted = quad.shifted || v.shift[0] != 0.0f;
        }
        recorded_.push_back(quad);
    }
}

// Spreads the compiles over several early frames, so that no single one pays for them together. A
// shifted quad can still cause an earlier build, and the tried flags keep a program from being
// built twice.
void QuadBatch::buildProgramsAhead() {
    ShaderCache& shaders = render::state().shaders;
    switch (framesEnded_) {
        case 1:
            shaders.holdCompiler();
            copyState();
            break;
        case 2: valueShiftState(); break;
        case kProgramsBuiltBy:
            batchedShiftState();
            shaders.endCompilerHold();
            break;
        default: break;
    }
}

// The order matters: pictures are planned before the upload, since they add vertices, and new ones
// are drawn before the clear. An empty submission still clears the frame if that is pending.
void QuadBatch::submit() {
    if (framesEnded_ <= kProgramsBuiltBy) buildProgramsAhead();
    planPictures();
    if (!vertices_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GpuVertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        const GLsizei stride = sizeof(GpuVertex);
        glEnableVertexAttribArray(kPositionSlot);
        glEnableVertexAttribArray(kTexCoordSlot);
        glEnableVertexAttribArray(kColorSlot);
        glEnableVertexAttribArray(kShiftSlot);
        glVertexAttribPointer(kPositionSlot, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(GpuVertex, x)));
        glVertexAttribPointer(kTexCoordSlot, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(GpuVertex, u)));
        // Normalised, so a colour byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(GpuVertex, r)));
        glVertexAttribPointer(kShiftSlot, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(GpuVertex, shift)));
        glActiveTexture(GL_TEXTURE0);
    }
    // Other code may have used GL since the last submission, so nothing is taken as applied and
    // the first run sets its program and blend function.
    appliedState_ = nullptr;
    appliedClip_ = kNoClip;
    blendSet_ = false;
    blendingOff_ = false;
    // New pictures are drawn on the frame itself, so before its clear.
    drawNewPictures();
    if (clearPending_) {
        clearPending_ = false;
        // With covered_ set, the opaque quad drawn below hides both the old frame and what the new
        // pictures left on it. Otherwise the clear reaches the whole frame because the scissor
        // test is off by now.
        if (!covered_) {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
    }
    appliedState_ = nullptr;
    appliedClip_ = kNoClip;
    blendSet_ = false;
    // The frame starts blended (submitScene), and every submission ends so for whoever draws next.
    blendingOff_ = false;
    for (const Batch& batch : batches_) {
        if (recording_) recordBatch(batch);
        if (!batch.hasShifted) {
            // With white corners the copy program gives the same pixels as the standard one;
            // without it the run keeps its own state.
            ProgramState* state = batch.state.get();
            // Opaque runs hold only quads of the standard program (addQuad).
            if (batch.key.opaque && batch.white && copyState()) state = copyState();
            drawRun(state, batch, batch.firstQuad, batch.quads);
            continue;
        }
        ProgramState* shift = batch.shiftsBeyondValue ? shiftState_.get() : valueShiftState();
        // shiftState_ is there whenever a run has shifted quads, as batchedShift() accepts none
        // without it.
        if (!shift) shift = shiftState_.get();
        drawShiftedRun(batch, shift);
    }
    if (blendingOff_) {
        glEnable(GL_BLEND);
        blendingOff_ = false;
    }
    // Leaves the scissor off for whoever draws next. The clip stack and rectangles are kept,
    // because a submission in the middle of a frame must not end the open clips.
    applyClip(kNoClip);
    vertices_.clear();
    batches_.clear();
}

}  // namespace eng
