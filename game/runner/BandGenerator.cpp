/*
 * Publishes the band's settings through a single shared instance and registers them for
 * reflection. It builds and moves nothing itself; other code reads the fields.
 */
#include "game/runner/BandGenerator.h"

#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "game/common/SingleInstance.h"

using Slot = SingleInstance<BandGenerator>;

BandGenerator* BandGenerator::Instance() { return Slot::Get(); }
void BandGenerator::Awake() { Slot::Set(this); }
// Clear is given this object, so the slot can tell which instance is leaving.
void BandGenerator::OnDestroy() { Slot::Clear(this); }

LL_REFLECT_NAMED(BandGenerator, "BandGenerator") {
    r.Base<eng::Component>();
    r.Field("width", &BandGenerator::width);
    r.Field("thickness", &BandGenerator::thickness);
    r.Field("material", &BandGenerator::material);
    r.Field("offset", &BandGenerator::offset);
    r.Field("bandSpeed", &BandGenerator::bandSpeed);
    r.Field("makeBandStatic", &BandGenerator::makeBandStatic);
}
