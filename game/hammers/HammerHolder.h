#pragma once
// One throwable of a hammer: pooled under the hammer's "Mag", popped into the hand, flown straight
// ahead to the hammer's range, striking the first IHitable it touches, then returned.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Collider;
class ParticleSystem;
}  // namespace eng
class Hammer;
class ObjectMover;
class DistanceChecker;
class TransformChanger;
class ObjectRotator;

class HammerHolder : public eng::Component {
public:
    enum class State : int32_t { Pooled = 0, InHand = 1, Flying = 2, Returning = 3 };

    void Init(Hammer* owner);
    // Into the hand: active, popping in, collider off.
    void GetReady();
    void Fly();
    // Struck something or reached the range: stop, hide, and return after a short delay.
    void Back();
    // Reflected for the delayed return.
    void Deactivate();

    void OnTriggerEnter(eng::Collider& other) override;

    eng::Handle<ObjectMover> objectMover;
    eng::Handle<DistanceChecker> distanceChecker;
    eng::Handle<TransformChanger> transformChanger;
    eng::Handle<ObjectRotator> objectRotator;
    eng::Handle<eng::Collider> col;
    eng::Handle<eng::ParticleSystem> particle;
    eng::Handle<eng::Transform> parent;
    eng::Handle<eng::Object> model;
    eng::Handle<Hammer> hammer;
    // Where it is in its cycle. A throwable strikes and returns once per flight: contacts after the
    // first strike, and a range reach after it, are ignored until the next flight.
    State state = State::Pooled;

    static constexpr float kReturnDelay = 0.25f;
};
