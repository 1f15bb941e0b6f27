#pragma once
// Turns contacts of its scene object into calls with the IHitable that was touched (or null when
// the other object has none).
#include <functional>

#include <vector>
#include "engine/core/Component.h"

class IHitable;

class HitableChecker : public eng::Component {
public:
    HitableChecker();
    // Appends the callback and starts reporting; activating twice appends twice.
    void Activate(std::function<void(IHitable*)> hitAction);

    void OnTriggerEnter(eng::Collider& other) override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    bool activated = false;
    std::vector<std::function<void(IHitable*)>> onHit;
};
