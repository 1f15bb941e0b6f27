#pragma once
// A disposal zone: gathered pieces that fall into it shrink away.
#include "engine/core/Component.h"

class GarbageDeactivator : public eng::Component {
public:
    void OnTriggerEnter(eng::Collider& other) override;
};
