#pragma once
// Flies its object onto the conveyor band, keeping its distance along the road, and hands it to
// the band's mover on arrival.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

class CurveMover;
class BandMover;

class BandLocator : public eng::Component {
public:
    using ReachCallback = std::function<void(eng::Object*)>;

    eng::Handle<CurveMover> curveMover;
    eng::Handle<BandMover> bandMover;
    float flyHeight = 2;
    float flySpeed = 1;
    eng::Vec3 offset{};
    bool waiting = false;  // a flight is held back until the mover is free

    void Start() override;

    void Locate(ReachCallback onReach);
    void DelayedLocate(float delay, ReachCallback onReach);

private:
    void Fetch();
    eng::Routine LocateWhenFree(ReachCallback onReach);
    eng::Routine LocateAfter(float delay, ReachCallback onReach);
};
