/*
 * Records a section's kind, dimensions and z range for later lookups by RoadChecker.
 */
#include "game/runner/RoadObject.h"

#include "engine/core/Reflect.h"

void RoadObject::Init(const RoadType& road, const RoadData& data, float startZ) {
    type = road.type;
    zStart = startZ;
    length = road.length;
    // A start of 20 and a length of 10 give an end of 30, where RoadGenerator starts the next
    // section.
    zEnd = startZ + road.length;
    width = data.width;
    thickness = data.thickness;
}

LL_REFLECT_NAMED(RoadObject, "RoadObject") {
    r.Base<eng::Component>();
    r.Field("type", &RoadObject::type);
    r.Field("zStart", &RoadObject::zStart);
    r.Field("zEnd", &RoadObject::zEnd);
    r.Field("length", &RoadObject::length);
    r.Field("width", &RoadObject::width);
    r.Field("thickness", &RoadObject::thickness);
}
