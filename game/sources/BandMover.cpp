/*
 * Moves its object in a flat curve from where it stands to the end of the band, at the band's
 * speed.
 */
#include "game/sources/BandMover.h"

#include "engine/core/Reflect.h"
#include "game/common/CurveMover.h"
#include "game/sources/SourceLinks.h"

void BandMover::Start() {
    if (!curveMover) curveMover = GetComponent<CurveMover>();
}

void BandMover::Move(eng::Object*) {
    if (!curveMover) curveMover = GetComponent<CurveMover>();
    CurveMover* mover = curveMover.get();
    if (!mover) return;
    // BandEnd is added to the band's own z: a band at z 10 with an end of 30 stops the ride at z
    // 40.
    const eng::Vec3 end = sources::BandPosition() + eng::Vec3{0, 0, 1} * sources::BandEnd();
    mover->StartCurve(&transform(), transform().position(), 0, end, sources::BandSpeed(), true, false, {});
}

LL_REFLECT_NAMED(BandMover, "BandMover") {
    r.Base<eng::Component>();
    r.Field("curveMover", &BandMover::curveMover);
}
