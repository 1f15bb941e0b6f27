#pragma once
// Switches a character between its animation and its ragdoll: bodies kinematic and the animator
// on, or bodies under physics and the animator off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Rigidbody;
}

class RagdollHandler : public eng::Component {
public:
    bool disableOnStart = false;
    bool getChilds = false;
    std::vector<eng::Handle<eng::Rigidbody>> rigidbodies;

    void Start() override;
    void Enable(bool enable);
};
