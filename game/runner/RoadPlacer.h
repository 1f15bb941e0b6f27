#pragma once
// Places an object at the road's start, end or a fraction of its length (x and y reset to 0).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class RoadGenerator;

class RoadPlacer : public eng::Component {
public:
    enum class PlaceType : int32_t { Start = 0, End = 1, Clip = 2 };

    void Place();
    void Start() override;

    PlaceType placeType = PlaceType::Start;
    float percent = 0;
    eng::Handle<RoadGenerator> roadGenerator;
    eng::Handle<eng::Object> target;
};
