#pragma once
// The camera of the house being built: its start view travels towards the end view as the build
// percent grows, and when building stops it blends to the complete view (a full turn of the house
// on a win).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace eng {
class VirtualCamera;
}
class ObjectRotator;

class HouseCamera : public eng::Component {
public:
    eng::Handle<eng::VirtualCamera> startCam, endCam, completeCam;
    eng::Handle<ObjectRotator> objectRotator;
    eng::Vec3 startPos{0, 0, 0};
    eng::Quat startRot = eng::Quat::Identity();
    float currentPercent = 0;
    bool update = false;
    float transitionSpeed = 0.5f;  // build percent per second
    float completeTransitionTime = 1.5f;

    void Start() override;
    void Update() override;
};
