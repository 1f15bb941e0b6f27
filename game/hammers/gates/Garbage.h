#pragma once
// A year gate's container: its intake trigger pulls in the pieces riding the band, and it counts
// the weight they drop into it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/frame/CallbackList.h"

namespace eng {
class Transform;
}

class Garbage : public eng::Component {
public:
    eng::Handle<eng::Transform> entry;  // where gathered pieces fly to
    eng::Handle<eng::Transform> pipeStart, pipeEnd;
    float collectSpeed = 1;
    float collectHeight = 0;
    float pipeSpeed = 1;
    bool usePipe = false;
    float totalWeight = 0;
    BaseAssets::CallbackList<float> OnWeightChanged;

    void AddGarbage(float amount);
    void OnTriggerEnter(eng::Collider& other) override;
};
