/*
 * Publishes the scene's band settings through one static slot, filled in Awake and cleared in
 * OnDestroy, and registers them for reflection; no mesh is built here, as RoadGenerator::Generate
 * reads the size, material and offset to build the band.
 */
#include "game/runner/BandGenerator.h"

#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/render/Material.h"

using BandGeneratorSlot = eng::StaticInstance<BandGenerator>;

BandGenerator* BandGenerator::Instance() { return BandGeneratorSlot::Get(); }
void BandGenerator::Awake() { BandGeneratorSlot::Set(this); }
void BandGenerator::OnDestroy() { BandGeneratorSlot::Clear(this); }

LL_REFLECT_NAMED(BandGenerator, "BandGenerator") {
    r.Base<eng::Component>();
    r.Field("width", &BandGenerator::width);
    r.Field("thickness", &BandGenerator::thickness);
    r.Field("material", &BandGenerator::material);
    r.Field("offset", &BandGenerator::offset);
    r.Field("bandSpeed", &BandGenerator::bandSpeed);
    r.Field("makeBandStatic", &BandGenerator::makeBandStatic);
}
