/*
 * Gathers the engine's state into JSON: one builder for the state as a whole, one for the recorded
 * quads and textures of a frame, and a formatter that turns either into text. Small helpers give
 * each engine type its JSON shape, passing sizes, points and quad corners through tidyNumber.
 * Building the full dump changes the engine, because log lines, notifications and started sounds
 * are taken out as they are written. A second dump right after it does not repeat them.
 */
#include "platform/Dump.h"

#include <variant>

#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Renderer.h"
#include "platform/JsonDescriber.h"

namespace eng {

namespace {

using json = DumpJson;

json pair(float a, float b) { return json::array({tidyNumber(a), tidyNumber(b)}); }
json sizeOf(const Size& s) { return pair(s.width, s.height); }
json pointOf(const Vec2& p) { return pair(p.x, p.y); }

json describeView(Engine& engine) {
    const View& view = engine.view();
    return {
        {"designSize", sizeOf(view.getDesignSize())},
        {"frameSize", sizeOf(view.getFrameSize())},
        {"contentScale", tidyNumber(view.getContentScaleFactor())},
        {"searchPaths", engine.files().searchPaths()},
        {"visibleOrigin", pointOf(view.getVisibleOrigin())},
        {"visibleSize", sizeOf(view.getVisibleSize())},
    };
}

json settingValue(const Settings::Value& value) {
    // Only a float is tidied; the other alternatives convert to JSON as they are. The choice is
    // made at compile time, so a type added to Settings::Value must be convertible to JSON or this
    // will not build.
    return std::visit(
        [](const auto& v) -> json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
                return tidyNumber(v);
            } else {
                return v;
            }
        },
        value);
}

json describeSettings(Engine& engine) {
    json out = json::object();
    // The store's keys are unique and sorted: appended as they come. The object's own insertion
    // looks for the key first, which made a dump of many keys slow down with their square.
    const auto& all = engine.settings().all();
    // Reaches the container behind the JSON object. reserve and emplace_back exist because
    // DumpJson keeps its members in a sequence rather than a map. Nothing here checks for a
    // repeated key, so the store's uniqueness is relied on.
    auto& entries = out.get_ref<json::object_t&>();
    entries.reserve(all.size());
    for (const auto& [key, value] : all) entries.emplace_back(key, settingValue(value));
    return out;
}

json noteObject(const NoteObject& object) {
    // The kind is tested before std::get, which throws on the wrong alternative. An object that is
    // neither a number nor a string is written as null.
    if (hasInt(object)) return std::get<int>(object);
    if (hasString(object)) return std::get<std::string>(object);
    return nullptr;
}

json describeNotifications(Engine& engine) {
    json out = json::array();
    for (const Notifications::Posted& p : engine.notifications().takePosted()) {
        out.push_back({{"name", p.name}, {"object", noteObject(p.object)}});
    }
    return out;
}

const char* blendName(render::FrameBlend blend) {
    // There is no default case, so a compiler can warn when a blend mode is added without a name.
    switch (blend) {
    case render::FrameBlend::Premultiplied: return "premultiplied";
    case render::FrameBlend::Alpha: return "alpha";
    case render::FrameBlend::None: break;
    }
    return "none";
}

json describeFrameTexture(const render::FrameTexture& texture) {
    json out = {{"id", texture.id}, {"size", json::array({texture.width, texture.height})}, {"rgb", texture.rgb}};
    // The "file" key is left out, not written empty, when the texture has no file name.
    if (!texture.file.empty()) out["file"] = texture.file;
    return out;
}

json describeFrameQuad(const render::FrameQuad& quad) {
    json corners = json::array(), uv = json::array(), rgba = json::array();
    // The arrays are flat and share one corner order: "xy" holds x0, y0, x1, y1 and so on, eight
    // numbers in all, and "uv" matches it. The colour channels of each corner follow in "rgba" in
    // that same order.
    for (int corner = 0; corner < 4; ++corner) {
        corners.push_back(tidyNumber(quad.x[corner]));
        corners.push_back(tidyNumber(quad.y[corner]));
        uv.push_back(tidyNumber(quad.u[corner]));
        uv.push_back(tidyNumber(quad.v[corner]));
        for (uint8_t channel : quad.color[corner]) rgba.push_back(channel);
    }
    json out = {{"texture", quad.texture}, {"blend", blendName(quad.blend)}, {"xy", corners}, {"uv", uv}, {"rgba", rgba}};
    // "clip" and "shifted" appear only when they apply, so a reader takes a missing key as no
    // clipping or no shift.
    if (quad.clipped) out["clip"] = json::array({quad.clip[0], quad.clip[1], quad.clip[2], quad.clip[3]});
    if (quad.shifted) out["shifted"] = true;
    return out;
}

}  // namespace

json buildFrameQuads(Engine& engine) {
    json textures = json::array(), quads = json::array();
    for (const render::FrameTexture& texture : render::lastFrameTextures()) textures.push_back(describeFrameTexture(texture));
    for (const render::FrameQuad& quad : render::lastFrameQuads()) quads.push_back(describeFrameQuad(quad));
    return {{"frameSize", sizeOf(engine.view().getFrameSize())}, {"textures", textures}, {"quads", quads}};
}

json buildDump(Engine& engine) {
    json dump = json::object();
    dump["frame"] = engine.frameCount();
    dump["time"] = engine.time();
    dump["view"] = describeView(engine);
    dump["settings"] = describeSettings(engine);
    dump["drawCalls"] = engine.lastDrawCalls();
    // What a yardstick program must draw to match the frame.
    dump["quads"] = engine.hasView() ? render::lastFrameStats().quads : 0;
    // This line and the entries for notifications and sounds empty their sources, so what they
    // held is found only in this dump.
    dump["log"] = takeLogLines();
    dump["notifications"] = describeNotifications(engine);
    dump["sounds"] = engine.audio().takeStarted();
    Scene* scene = engine.getRunningScene();
    dump["scene"] = scene ? describeTree(*scene) : json(nullptr);
    return dump;
}

std::string formatDump(const json& dump) {
    // An indent of -1 puts everything on one line, and line breaks inside strings are escaped, so
    // a log message cannot split the dump. The `false` leaves valid non-ASCII text unescaped.
    return dump.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace eng
