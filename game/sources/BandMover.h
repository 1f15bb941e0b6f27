#pragma once
// Carries its object along the band to the band's end.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class CurveMover;

class BandMover : public eng::Component {
public:
    eng::Handle<CurveMover> curveMover;

    void Start() override;
    // The argument is the arrived object as the curve reports it; the ride is always this one's.
    void Move(eng::Object* arrived);
};
