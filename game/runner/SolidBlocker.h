#pragma once
// Keeps the character out of the solids it meets: an unbroken tower or tree stops it, and a run
// straight into one turns it aside, round the nearer edge that the road leaves room for, so the
// run goes on. It runs after the frame's movement (the run and the steering, a knock-back's
// flight), so no drawn frame shows the character inside a solid.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

namespace eng {
class CapsuleCollider;
class Collider;
}  // namespace eng
class SlideMovement;

class SolidBlocker : public eng::Component {
public:
    int solidLayers = 1 << 10;  // the sources' own boxes
    float sideStepSpeed = 8;    // how fast a blocked run is turned aside, units per second

    eng::Handle<eng::CapsuleCollider> body;  // its own footprint: the trigger capsule beside it
    eng::Handle<SlideMovement> movement;
    eng::Vec3 lastPosition{};  // where it stood, clear of solids, after the last frame
    bool placed = false;
    int blockedFrames = 0;  // frames in a row that ended against a solid (for the dump)
    // The solid colliders of the scene, gathered on the first tick: the sources stand from the
    // level's start, and a broken one turns its box off.
    std::vector<eng::Handle<eng::Collider>> candidates;

    void Start() override;
    void LateUpdate() override;
    void OnEnable() override { placed = false; }

    // Gathers `candidates` again (after solids were added to the scene).
    void Gather();
    // Moves the character from `from` (clear of solids) towards `to`, stopping at what stands in the
    // way, and returns where it ends up. `dt` paces the turn aside of a blocked run.
    eng::Vec3 Resolve(eng::Vec3 from, eng::Vec3 to, float dt);

private:
    float Radius() const;
    float Height() const;
    eng::Vec3 Center() const;
};
