#pragma once
// A year gate of up to three lanes. The weight poured into its container opens it: the door
// follows the fill, and the lanes light up one by one as it passes each share of the need.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Animator;
}
class Garbage;
class MultiYearPart;

class MultiYearGate : public eng::Component {
public:
    float totalWeightNeed = 1;
    float animationSpeed = 1;                                // greatest change of the door's normalised time per second
    std::vector<int> values;                                 // years of each lane
    std::vector<eng::Handle<MultiYearPart>> multiYearParts;  // in lighting order
    eng::Handle<Garbage> garbage;
    eng::Handle<eng::Animator> animator;
    float newPercent = 0;

    void OnValidate() override;
    void Start() override;
    void Update() override;

    void OnWeightChanged(float totalWeight);
    void ActivateGate(int index);
    void DeactivateAll();

private:
    bool warnedNeed_ = false;
};
