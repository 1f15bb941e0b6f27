#pragma once
// Raises an editor-bound event when an object of the given tag touches this one: by solid
// collision, by trigger contact, or both, as chosen.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class CollisionEvent : public eng::Component {
public:
    std::string _tag;
    bool _collision = false;
    bool _trigger = false;
    eng::Event Event;

    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnTriggerEnter(eng::Collider& other) override;
};
