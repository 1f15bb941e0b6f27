/*
 * Looks up the dimensions of a road kind and registers the road's data types for reflection. The
 * generator combines a RoadType's length with the RoadData found for its kind.
 */
#include "game/runner/RoadData.h"

#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

// The result points into roadDatas, so it is valid only until that vector is changed. With
// duplicate kinds, the later entries are never reached.
const RoadData* RoadDataSettings::GetData(RoadData::Type type) const {
    for (const RoadData& d : roadDatas)
        if (d.type == type) return &d;
    return nullptr;
}

LL_ENUM(RoadData::Type, "RoadData.Type", Game, EndGame)

LL_REFLECT_NAMED(RoadAddition, "RoadAddition") {
    r.Field("additionTemplate", &RoadAddition::additionTemplate);
    r.Field("position", &RoadAddition::position);
    r.Field("offset", &RoadAddition::offset);
    r.Field("stretch", &RoadAddition::stretch);
}
LL_REFLECT_NAMED(RoadData, "RoadData") {
    r.Field("type", &RoadData::type);
    r.Field("width", &RoadData::width);
    r.Field("thickness", &RoadData::thickness);
    r.Field("material", &RoadData::material);
    r.Field("additions", &RoadData::additions);
}
LL_REFLECT_NAMED(RoadType, "RoadType") {
    r.Field("type", &RoadType::type);
    r.Field("length", &RoadType::length);
}
LL_REFLECT_NAMED(RoadDataSettings, "RoadDataSettings") { r.Field("roadDatas", &RoadDataSettings::roadDatas); }
