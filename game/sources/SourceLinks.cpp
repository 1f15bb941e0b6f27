/*
 * Forwards requests from the source components to the level's single instances and to components
 * on a piece. Each function looks its target up anew on every call and keeps nothing, so a scene
 * change leaves no stale pointer here. When the target is absent, readers return a default and
 * actions do nothing.
 */
#include "game/sources/SourceLinks.h"

#include "engine/core/Object.h"
#include "game/cameras/CameraShakeRig.h"
#include "game/common/ParticleManager.h"
#include "game/hammers/gates/GarbageCollector.h"
#include "game/runner/Band.h"
#include "game/runner/GameManager.h"
#include "game/runner/RunDisplays.h"

namespace sources {

namespace {
constexpr float kDefaultAmount = 10;
}

float TreeAmount() { return MaterialAmount(0); }

// The numbers follow SourcePiece::Types, so reordering that enum means changing this switch too.
// An unknown number gives 0 with a run director, but the default amount without one, because that
// check comes first.
float MaterialAmount(int material) {
    const GameManager* g = GameManager::Instance();
    if (!g) return kDefaultAmount;
    switch (material) {
        case 0:
            return g->treeAmount;
        case 1:
            return g->stoneAmount;
        case 2:
            return g->glassAmount;
        case 3:
            return g->metalAmount;
        case 4:
            return g->brickAmount;
        default:
            return 0;
    }
}

float PieceRewardMultiplier() {
    const GameManager* g = GameManager::Instance();
    return g ? g->pieceRewardMultiplier : 1;
}

// The leading :: in the body is needed: inside this namespace the plain name Junks means this
// function, not the class.
eng::Transform* Junks() {
    ::Junks* j = ::Junks::Instance();
    return j ? &j->transform() : nullptr;
}

eng::Vec3 BandPosition() {
    const Band* b = Band::Instance();
    return b ? b->BandPosition() : eng::Vec3{};
}

float BandEnd() {
    const Band* b = Band::Instance();
    return b ? b->BandEnd() : 0;
}

float BandSpeed() {
    const Band* b = Band::Instance();
    return b ? b->BandSpeed() : 0;
}

void PlayGiblet(int particle, eng::Vec3 position) {
    if (ParticleManager* p = ParticleManager::scr()) p->PlayParticle(ParticleManager::ParticleType(particle), position);
}

void ShakeLight() { CameraShakeRig::ShakeCurrent(CameraShakeRig::ShakeTypes::Light); }

void SetGarbageAmount(eng::Object& piece, float amount) {
    if (GarbageCollector* g = piece.GetComponent<GarbageCollector>()) g->Amount = amount;
}

}  // namespace sources
