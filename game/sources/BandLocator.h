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

    // Asked as a flight is about to begin; false keeps the object where it is, with no flight.
    using FlightCheck = std::function<bool(eng::Object*)>;

    void Locate(ReachCallback onReach);
    // After `delay`, the flight, unless `beforeFlight` (asked then, and again if the flight has to
    // wait for the mover) says no; `onReach` on arrival.
    void DelayedLocate(float delay, ReachCallback onReach, FlightCheck beforeFlight = {});

private:
    void Fetch();
    void Fly(ReachCallback onReach, FlightCheck beforeFlight);
    eng::Routine LocateWhenFree(ReachCallback onReach, FlightCheck beforeFlight);
    eng::Routine LocateAfter(float delay, ReachCallback onReach, FlightCheck beforeFlight);
};
