#pragma once
// On every piece that a year gate can gather: flies the piece into the container (through the
// pipe when there is one), drops it there and adds its weight once.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vec3.h"

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng
class CurveMover;
class ScaleAnimation;
class Garbage;

class GarbageCollector : public eng::Component {
public:
    float Amount = 0;              // the piece's weight, set when it is dropped on the band
    eng::Vec3 pipeScale{1, 1, 1};  // local scale inside the pipe
    eng::Vec3 pipeOffset{};        // added to both pipe ends
    eng::Handle<eng::Object> inPipeObject;
    eng::Handle<CurveMover> curveMover;
    eng::Handle<ScaleAnimation> scaleAnimation;
    eng::Handle<eng::Rigidbody> rb;
    eng::Handle<eng::Collider> col;
    eng::Handle<Garbage> grb;
    bool collected = false;

    void Start() override;
    // A piece is gathered once; later containers ignore it.
    void Collect(Garbage* garbage, bool usePipe);
    // Shrinks the piece away and hides it.
    void Shrink();

private:
    void FindParts();
    void FollowPipe();
    void NonKinematic();
    // Once the piece has lain still in an open container for a while it stops being simulated:
    // it stays where it came to rest and holds up what lands on it, so that a settled pile costs
    // no contacts among its own pieces however many it holds.
    eng::Routine FreezeWhenSettled();
};
