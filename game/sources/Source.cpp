/*
 * Applies hammer hits to the volume a source has left. The damage-only hit takes volume, breaks
 * the source once none remains, then plays giblets, shake, haptics and sound; the hit with a
 * position shows giblets there and nothing else. Break is virtual, so a derived source's own
 * version runs from the same hit.
 */
#include "game/sources/Source.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/common/ParticleManager.h"
#include "game/frame/BA.h"
#include "game/sources/SourceLinks.h"
#include "game/sources/SourceMath.h"
#include "game/common/SoundManager.h"

using BaseAssets::BA;

void Source::Start() { col = GetComponent<eng::Collider>(); }

void Source::OnHit(float damage) {
    // The volume stops at zero: 3 left with multiplier 1 and damage 5 becomes 0, which the next
    // test takes as broken.
    sources::TakeVolume(currentVolume, multiplier, damage);
    if (currentVolume <= 0) Break();
    sources::PlayGiblet(ParticleType(), transform().position() + eng::Vec3{0, 1, 0});
    sources::ShakeLight();
    BA::PlayHaptic(BA::HapticTypes::LightImpact);
    SoundManager::PlayHit(int(pieceType));
}

void Source::OnHit(float, eng::Vec3 hitPosition) { sources::PlayGiblet(ParticleType(), hitPosition); }

void Source::Break() {
    if (eng::Collider* c = col.get()) c->SetEnabled(false);
    BA::PlayHaptic(BA::HapticTypes::MediumImpact);
    if (pieceType != SourcePiece::Types::Tree) SoundManager::Play(SoundManager::SoundEffect::TowerBreak);
}

int Source::ParticleType() const { return int(ParticleManager::GibletOf(int(pieceType))); }

LL_REFLECT_NAMED(Source, "Source") {
    r.Base<eng::Component>();
    r.Field("pieceType", &Source::pieceType);
    r.Field("multiplier", &Source::multiplier);
    r.Field("col", &Source::col);
    r.Field("currentVolume", &Source::currentVolume);
}
