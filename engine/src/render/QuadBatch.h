// The renderer's RenderQueue: collects quads while the tree is visited and sends each run of
// quads that share texture, program look (the same program with the same uniform values) and
// blend mode to GL in one draw call, across node boundaries.
//
// Quads that cannot change the frame are dropped as they arrive: those wholly outside the frame,
// those whose colour is zero at every corner (premultiplied: they add nothing), and everything
// queued before an opaque quad that covers the whole frame.
#pragma once

#include <cstdint>
#include <vector>

#include "eng/Object.h"
#include "eng/RenderQueue.h"
#include "eng/Shader.h"
#include "eng/Texture.h"
#include "render/RenderSystem.h"
#include "render/ShiftedSpanCache.h"

namespace eng {

class QuadBatch : public RenderQueue {
public:
    QuadBatch() = default;
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;
    ~QuadBatch() override;

    // Makes the buffers, the white texture and the standard program; needs a current context.
    bool createResources();
    void releaseResources();

    // Starts a frame of the given pixels; `projection` (column-major 4x4) maps scene space to clip
    // space. The frame is cleared to black before the first draw, unless an opaque quad covers it
    // all.
    void begin(const float projection[16], float frameWidth, float frameHeight);
    void addQuad(const Quad& quad, Texture* texture, ProgramState* state, Blend blend) override;
    void pushClip(const Rect& sceneArea) override;
    void popClip() override;
    // Draws what is still pending; returns the draw calls of the frame.
    int end();
    // The counts of the frame last ended.
    const render::FrameStats& stats() const { return stats_; }
    // While on, each frame keeps the quads it sent, in frame pixels.
    void recordQuads(bool on) { recording_ = on; }
    const std::vector<render::FrameQuad>& recordedQuads() const { return recorded_; }
    const std::vector<render::FrameTexture>& recordedTextures() const { return recordedTextures_; }

private:
    struct GpuVertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
        float shift[4];  // colour-shift kind and amount (see ColorShift)
    };
    struct BatchKey {
        unsigned texture = 0;
        ProgramState* state = nullptr;
        Blend blend = Blend::Premultiplied;
        // A run of opaque pictures at full opacity replaces what lies under it whatever the blend,
        // so it is drawn without blending: the rasteriser then never reads the frame under it. One
        // quad that is not opaque makes its whole run blended rather than split it.
        bool opaque = false;
        // The scissor rectangle it is drawn in (an index of clipRects_), or kNoClip.
        int clip = kNoClip;
        // Two states of one program with equal uniforms draw alike, so they share a batch.
        bool drawsLike(const BatchKey& other) const {
            return texture == other.texture && blend == other.blend && clip == other.clip &&
                   (state == other.state || state->sameLook(*other.state));
        }
    };

    // A run of quads drawn in one call; it holds what it draws until the frame is submitted.
    struct Batch {
        BatchKey key;
        Handle<Texture> texture;
        Handle<ProgramState> state;
        int firstQuad = 0;
        int quads = 0;
        // Whether the run holds colour-shifted quads. Their stretches are drawn with a shift
        // program; the plain quads around and between them keep the standard program, whose
        // pixels cost a software rasteriser a fraction of the shift program's.
        bool hasShifted = false;
        // Whether a shifted quad shifts more than the value; else the value program draws the
        // shifted stretches.
        bool shiftsBeyondValue = false;
        // Every corner of the run is white: an opaque run then draws its texels as they are.
        bool white = true;
    };

    // A scissor rectangle in frame pixels (GL's origin, bottom-left).
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    static constexpr int kNoClip = -1;
    PixelRect toPixels(const Rect& sceneArea) const;
    bool isOutsideClip(const Quad& quad) const;
    void applyClip(int clip);

    // Uploads the collected vertices once and issues one draw call per batch.
    void submit();
    // For a state of one of the engine's colour shifts that the batched-shift program draws: its
    // kind and amount for the vertices; false for every other state.
    bool batchedShift(const ProgramState& state, float shift[4]);
    // The renderer's shift program states, each built when first asked for; null when it did not
    // build. The batched one draws every kind of shift, the value one only value-only shifts.
    ProgramState* batchedShiftState();
    ProgramState* valueShiftState();
    // The program for opaque runs in white, built when first asked for; null when it did not build.
    ProgramState* copyState();
    // Builds the renderer's other programs on the launch's next frames, one a frame, while the
    // compiler still holds the built-in functions that the launch's first program made. Built
    // when first drawn, on a board with all its pictures loaded, each made them again (some
    // 6 MB) on top of all that: that moment was the game's peak of memory.
    void buildProgramsAhead();
    static constexpr int kProgramsBuiltBy = 3;  // frames ended
    // Clip-space corners of a scene-space point.
    Vec2 toClip(const Vec2& p) const;
    bool isOutsideFrame(const Quad& quad) const;
    bool coversFrame(const Quad& quad) const;
    void applyProgram(ProgramState& state);
    // One draw call of `count` quads from quad `first` with the state, texture and blend given.
    void drawRun(ProgramState* state, const Batch& batch, int first, int count);
    void applyBlend(const BatchKey& key);
    // A run with colour-shifted quads: its span copied from its picture where it has one; else
    // the shifted stretches with `shift`, the rest plain.
    void drawShiftedRun(const Batch& batch, ProgramState* shift);
    bool isShifted(int quad) const;
    // Before the upload: decides, for the span of each premultiplied run from its first
    // value-shifted quad to its last, whether its picture is copied in its place
    // (ShiftedSpanCache), and queues the copy's quads.
    void planPictures();
    // After the upload, before the frame's clear: draws the spans that planPictures gave a new
    // picture into it.
    void drawNewPictures();
    ShiftedSpanCache::Key spanKey(const Batch& batch, int first, int count) const;
    ShiftedSpanCache::Box frameBox(int quad) const;
    // The quad that copies box `index` of `picture` into its place, at the end of the vertices.
    void queueCopyQuad(const ShiftedSpanCache::Picture& picture, size_t index);
    // A span of the submission under way that is copied from its picture.
    struct SpanCopy {
        size_t batch = 0;
        int firstQuad = 0, quads = 0;
        int firstCopy = 0;      // its copy's first quad
        unsigned picture = 0;   // 0 when it could not be pictured: it is drawn as it is
        bool isNew = false;     // pictured in this submission
        ShiftedSpanCache::Key key;
    };
    const SpanCopy* spanCopyAt(int quad) const;
    void recordBatch(const Batch& batch);
    // The index of the GL texture `texture` draws from among the frame's recorded textures.
    int recordTexture(const Texture& texture);

    // 16-bit indices address at most 65536 vertices; a fuller frame is submitted in parts.
    static constexpr int kMaxQuads = 16384;

    unsigned vertexBuffer_ = 0, indexBuffer_ = 0;
    Handle<Texture> white_;
    Handle<ProgramState> standardState_;
    Handle<ProgramState> shiftState_;  // null when its program did not build: shifts draw on their own
    bool shiftProgramTried_ = false;
    Handle<ProgramState> valueShiftState_;
    bool valueShiftProgramTried_ = false;
    Handle<ProgramState> copyState_;
    bool copyProgramTried_ = false;
    int framesEnded_ = 0;  // since the resources were made
    float projection_[16] = {};
    std::vector<GpuVertex> vertices_;
    std::vector<Batch> batches_;
    int drawCalls_ = 0;
    int quads_ = 0;
    ProgramState* appliedState_ = nullptr;  // of the submission under way
    bool blendSet_ = false;
    Blend appliedBlend_ = Blend::Premultiplied;
    bool blendingOff_ = false;  // of the submission under way
    bool clearPending_ = false;
    bool covered_ = false;  // an opaque quad of this frame covers it all
    std::vector<unsigned> boundTextures_;  // distinct textures of the frame, for the stats
    render::FrameStats stats_;
    bool recording_ = false;
    std::vector<render::FrameQuad> recorded_;
    std::vector<render::FrameTexture> recordedTextures_;
    float frameWidth_ = 0, frameHeight_ = 0;
    std::vector<PixelRect> clipRects_;  // of the frame, named by BatchKey::clip
    std::vector<int> clipStack_;        // the clips pushed, kNoClip where one covers the frame
    ShiftedSpanCache pictures_;
    std::vector<SpanCopy> spans_;  // of the submission under way
    int viewport_[4] = {};
    bool frameHasAlpha_ = false;  // the frame keeps coverage, so a box of it can be a picture
    int appliedClip_ = kNoClip;         // of the submission under way
};

}  // namespace eng
