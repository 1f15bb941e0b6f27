#pragma once
// Tells which kind of road section the player (plus a look-ahead) is on, and reports changes.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"
#include "game/frame/CallbackList.h"
#include "game/runner/RoadData.h"

class RoadGenerator;

class RoadChecker : public eng::Component {
public:
    void Update() override;

    RoadData::Type currentRoad = RoadData::Type::Game;
    eng::Handle<RoadGenerator> roadGenerator;
    eng::Handle<eng::Transform> target;
    eng::Vec3 offset{};
    BaseAssets::CallbackList<RoadData::Type> onRoadChange;
};
