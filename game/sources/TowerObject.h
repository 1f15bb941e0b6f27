#pragma once
// One object of a source tower: cracks in proportion to the damage it is shown, and when it
// breaks it is swapped for its fragments, which burst, some shrinking away and some flying to
// the band, and it pays its reward.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/sources/SourcePiece.h"

namespace eng {
class Animator;
class Rigidbody;
class Renderer;
}  // namespace eng
class BandLocator;
class DisappearAfter;
class ForceScript;
class GarbageCollector;
class SourceTower;

class TowerObject : public eng::Component {
public:
    eng::Handle<eng::Object> fractured;  // the broken version, a child until the object breaks
    eng::Handle<ForceScript> towerForce;
    eng::Handle<eng::Animator> animator;
    std::vector<eng::Handle<eng::Rigidbody>> rbs;
    std::vector<eng::Handle<DisappearAfter>> disappearAfters;
    std::vector<eng::Handle<BandLocator>> bandLocators;
    std::vector<eng::Handle<GarbageCollector>> garbageCollectors;  // in the order of bandLocators
    std::vector<eng::Handle<ForceScript>> forceScripts;
    std::vector<eng::Handle<eng::Renderer>> highlights;
    bool breaked = false;
    SourcePiece::Types type = SourcePiece::Types::Stone;
    eng::Handle<SourceTower> sourceTower;

    ForceScript* TowerForce() const;

    void Start() override;
    void Init(SourceTower* tower);
    void Damage(float damage);

    // A fragment has landed on the band: it rides on the band layer as a trigger.
    void ChangeLayer(eng::Object* target);
    static void ChangeLayerOf(eng::Object* target);

private:
    void Gather();
    void Break();
    void Earn();
    bool gathered = false;
};
