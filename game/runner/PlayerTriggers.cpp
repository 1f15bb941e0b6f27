/*
 * Turns the character's contacts into game effects. Trigger entries collect what implements
 * ICollectable and finish the run at an object tagged Finish, while damage and knock-back arrive
 * through interfaces, so an obstacle need not know this class. OnForce and OnForceEnded work as a
 * pair: the first halts the forward run and the second restores it.
 */
#include "game/runner/PlayerTriggers.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/cameras/CameraShakeRig.h"
#include "game/frame/BA.h"
#include "game/hammers/HammerManager.h"
#include "game/runner/GameManager.h"
#include "game/runner/ICollectable.h"
#include "game/runner/PlayerManager.h"
#include "game/runner/SlideMovement.h"
#include "game/common/SoundManager.h"

using BaseAssets::BA;
using BaseAssets::HapticTypes;

void PlayerTriggers::OnTriggerEnter(eng::Collider& other) {
    eng::Object& o = other.object();
    if (ICollectable* collectable = o.GetComponent<ICollectable>()) {
        if (collectable->IsGate()) {
            const float now = eng::Time::time();
            const PlayerManager* p = PlayerManager::Instance();
            // With a threshold of 0.5, a gate taken at 10.0 s blocks one at 10.3 s and admits one
            // at 10.5 s. A blocked gate does not restart the wait, and without a player the
            // spacing is off.
            const float threshold = p ? p->GateCollectThreshold : 0.0f;
            // A second gate within the threshold (the one beside it) is dropped entirely.
            if (now < lastGateCollectTime + threshold) return;
            lastGateCollectTime = now;
        }
        collectable->Collect();
        BA::PlayHaptic(HapticTypes::MediumImpact);
    }
    if (o.CompareTag("Finish"))
        if (GameManager* g = GameManager::Instance()) g->Finish();
}

void PlayerTriggers::OnDamage(int damage) {
    SoundManager::Play(SoundManager::SoundEffect::Damage);
    // Damage goes in as a negative change to the first value: a hit of 1 passes -1, with 0 for the
    // other three.
    if (HammerManager* m = HammerManager::Instance()) m->UpdateValues(-damage, 0, 0, 0);
    BA::PlayHaptic(HapticTypes::MediumImpact);
    CameraShakeRig::ShakeCurrent(CameraShakeRig::ShakeTypes::Medium);
}

void PlayerTriggers::OnForce(float, float) {
    SoundManager::Play(SoundManager::SoundEffect::KnockBack);
    // The throw's curve moves the character now, so running forward would work against it; sliding
    // stays on.
    if (SlideMovement* m = GetComponent<SlideMovement>()) m->Run(false, true);
}

void PlayerTriggers::OnForceEnded(eng::Object*) {
    // Turns both forward and slide back on; without this the character would stay where the throw
    // landed it.
    if (SlideMovement* m = GetComponent<SlideMovement>()) m->Run();
}

LL_REFLECT_NAMED(PlayerTriggers, "PlayerTriggers") {
    r.Base<eng::Component>();
    r.Field("lastGateCollectTime", &PlayerTriggers::lastGateCollectTime);
}
