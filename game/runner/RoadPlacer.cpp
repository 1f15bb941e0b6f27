/*
 * Moves the target to a point on the generated road when it starts, or whenever Place is called.
 * The generator's extent must be filled first; it builds in Awake, while this runs in Start.
 */
#include "game/runner/RoadPlacer.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "game/runner/RoadGenerator.h"

void RoadPlacer::Start() { Place(); }

void RoadPlacer::Place() {
    RoadGenerator* g = roadGenerator.get();
    eng::Object* t = target.get();
    if (!g || !t) return;
    float z = g->roadStart;
    switch (placeType) {
        case PlaceType::Start:
            z = g->roadStart;
            break;
        case PlaceType::End:
            z = g->roadEnd;
            break;
        case PlaceType::Clip:
            // Despite its name, percent is a fraction from 0 to 1. On a road from 0 to 40, 0.25
            // gives z = 10, and 1.5 is held at 40.
            z = g->roadStart + (g->roadEnd - g->roadStart) * std::clamp(percent, 0.0f, 1.0f);
            break;
    }
    t->transform().SetPosition({0, 0, z});
}

LL_ENUM(RoadPlacer::PlaceType, "RoadPlacer.PlaceType", Start, End, Clip)

LL_REFLECT_NAMED(RoadPlacer, "RoadPlacer") {
    r.Base<eng::Component>();
    r.Field("placeType", &RoadPlacer::placeType);
    r.Field("percent", &RoadPlacer::percent);
    r.Field("roadGenerator", &RoadPlacer::roadGenerator);
    r.Field("target", &RoadPlacer::target);
    r.Method("Place", &RoadPlacer::Place);
}
