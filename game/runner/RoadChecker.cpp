/*
 * Compares the target's z plus the offset with the generated sections each frame and raises
 * onRoadChange when the kind differs. If no section contains the point, currentRoad keeps its last
 * value.
 */
#include "game/runner/RoadChecker.h"

#include "engine/core/Reflect.h"
#include "game/runner/RoadGenerator.h"
#include "game/runner/RoadObject.h"

void RoadChecker::Update() {
    RoadGenerator* g = roadGenerator.get();
    eng::Transform* t = target.get();
    if (!g || !t) return;
    const float z = t->position().z + offset.z;
    for (const auto& h : g->roadObjects) {
        const RoadObject* o = h.get();
        // Open ranges: a point on a border belongs to neither section.
        if (!o || !(o->zStart < z && z < o->zEnd)) continue;
        // Moving between two sections of the same kind is silent; listeners hear about kinds, not
        // section borders.
        if (o->type != currentRoad) {
            currentRoad = o->type;
            onRoadChange.Invoke(currentRoad);
        }
        return;
    }
}

LL_REFLECT_NAMED(RoadChecker, "RoadChecker") {
    r.Base<eng::Component>();
    r.Field("currentRoad", &RoadChecker::currentRoad);
    r.Field("roadGenerator", &RoadChecker::roadGenerator);
    r.Field("target", &RoadChecker::target);
    r.Field("offset", &RoadChecker::offset);
}
