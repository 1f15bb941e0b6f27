/*
 * Turns the running engine into one JSON value. DumpState walks the objects and has DumpObject
 * describe each one, then adds the clock, active scene, statics and log. Component fields are
 * written through their reflected types, so a newly reflected field appears without changes here.
 */
#include "engine/core/Dump.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace eng {

using json = nlohmann::json;

namespace {
json V3(const Vec3& v) { return json::array({v.x, v.y, v.z}); }
}  // namespace

json DumpObject(const Object& o) {
    // Starting from an explicit array makes an object without components give [] instead of null.
    json comps = json::array();
    WriteContext wx;
    for (const auto& c : o.components()) {
        if (!c) continue;
        const ClassInfo* info = c->GetClass();
        json fields = json::object();
        // A component without class info is still listed, with type "?" and empty fields.
        if (info)
            for (const auto& f : info->Fields())
                fields[f.name] = f.type()->Write(f.access(info->fromComponent(c.get())), wx);
        comps.push_back(
            {{"type", info ? info->name : std::string("?")}, {"enabled", c->enabled()}, {"fields", fields}});
    }
    const Transform& t = o.transform();
    const Quat r = t.rotation();
    // A detached object has no scene and gets an empty name.
    return {{"scene", o.scene() ? o.scene()->name : std::string()},
            {"path", o.Path()},
            {"active", o.activeSelf()},
            {"activeInHierarchy", o.activeInHierarchy()},
            {"tag", o.tag},
            {"layer", o.layer},
            {"position", V3(t.position())},
            {"rotation", json::array({r.x, r.y, r.z, r.w})},
            {"localPosition", V3(t.localPosition())},
            {"localScale", V3(t.localScale())},
            {"components", comps}};
}

json DumpState(Engine& engine) {
    json objects = json::array();
    engine.ForEachObject(true, [&](const Object& o) {
        objects.push_back(DumpObject(o));
        // Returning true keeps the walk going; false would end it at this object.
        return true;
    });
    json log = json::array();
    for (const auto& e : Log::Entries()) log.push_back({{"level", ToString(e.level)}, {"text", e.text}});
    // Needs an active scene: the engine's pointer is null once UnloadScenes has run, until a
    // replacement is set.
    const Scene& active = engine.activeScene();
    return {{"frame", engine.time().frameCount},
            {"time", engine.time().time},
            {"unscaledTime", engine.time().unscaledTime},
            {"activeScene", {{"index", active.buildIndex}, {"name", active.name}}},
            {"objects", objects},
            {"statics", Statics::Collect()},
            {"log", log}};
}

}  // namespace eng
