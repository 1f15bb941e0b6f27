#pragma once
// Switches the run speed and the camera by road section.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/runner/RoadData.h"

class RoadChecker;

class RoadHandler : public eng::Component {
public:
    void CheckRoad(RoadData::Type type);
    void Start() override;

    eng::Handle<RoadChecker> roadChecker;
};
