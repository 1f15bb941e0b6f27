/*
 * Ties a source's volume to the tower on the same object and, after each hit, passes the tower the
 * fraction computed from the volume left and the starting volume.
 */
#include "game/sources/TowerSource.h"

#include "engine/core/Reflect.h"
#include "game/sources/SourceMath.h"
#include "game/sources/SourceTower.h"

void TowerSource::Start() {
    Source::Start();
    sourceTower = GetComponent<SourceTower>();
    // Set after Source::Start so the tower's count is what remains; without a tower both volumes
    // are 0.
    startVolume = sourceTower ? float(sourceTower->Volume()) : 0;
    currentVolume = startVolume;
}

void TowerSource::OnHit(float damage) {
    Source::OnHit(damage);
    if (SourceTower* tower = sourceTower.get()) tower->Break(sources::TowerFraction(currentVolume, startVolume));
}

void TowerSource::Break() {
    Source::Break();
    object().SetActive(false);
}

LL_REFLECT_NAMED(TowerSource, "TowerSource") {
    r.Base<Source>();
    r.Field("sourceTower", &TowerSource::sourceTower);
    r.Field("startVolume", &TowerSource::startVolume);
}
LL_REFLECT_NAMED(Stone, "Stone") { r.Base<TowerSource>(); }
LL_REFLECT_NAMED(Glass, "Glass") { r.Base<TowerSource>(); }
LL_REFLECT_NAMED(Metal, "Metal") { r.Base<TowerSource>(); }
