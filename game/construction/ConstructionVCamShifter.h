#pragma once
// The site's camera views: after half a second the second view, after the constructor's camera
// delay the third, which stays.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ConstructionVCamShifter : public eng::Component {
public:
    std::vector<eng::Handle<eng::Transform>> _children;
    float _finalDelayTime = 0.01f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // Only child `index` active.
    void Activate(int index);

private:
    eng::Routine Shift();
    eng::Routine FinalReaction();
    const void* finalToken_ = nullptr;
};
