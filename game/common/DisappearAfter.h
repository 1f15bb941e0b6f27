#pragma once
// After a delay, shrinks its object to nothing and deactivates it: the clean-up of debris.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

namespace eng {
class Transform;
class Rigidbody;
class Animation;
}  // namespace eng

class DisappearAfter : public eng::Component {
public:
    bool runOnEnable = true;
    float delay = 2;
    // Lets the bodies under the object fall while it shrinks.
    bool childsHasRigidbody = false;
    float shrinkTime = 0.25f;
    bool running = false;
    eng::Handle<eng::Transform> tr;
    eng::Handle<eng::Rigidbody> rb;
    eng::Handle<eng::Animation> anim;
    float t = 0, e = 0;
    eng::Vec3 startScale{1, 1, 1};

    void Start() override;
    void OnDisable() override;

    // Each form is dropped while a run is under way.
    void Run(float delaySeconds);
    void Run(float delaySeconds, float shrinkSeconds);
    void Run(float delaySeconds, float shrinkSeconds, bool childBodies);

private:
    eng::Routine Disappear(float delaySeconds, float shrinkSeconds, bool childBodies);
    void Restore();
    bool shrinking_ = false;  // the body and the animation are switched off for the shrink
    bool finishing_ = false;  // the run itself is deactivating the object
};
