#pragma once
// One road section: its kind and its z range.
#include "engine/core/Component.h"
#include "game/runner/RoadData.h"

class RoadObject : public eng::Component {
public:
    void Init(const RoadType& road, const RoadData& data, float startZ);

    RoadData::Type type = RoadData::Type::Game;
    float zStart = 0;
    float zEnd = 0;
    float length = 0;
    float width = 0;
    float thickness = 0;
};
