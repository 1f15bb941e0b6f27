/*
 * Scrolls the band's texture at its generator's speed and answers where the band lies and how fast
 * it runs. The answers are read from the two generators found among the parents in Start, and fall
 * back to zero while a generator is not there. Other code reaches the band through Instance, which
 * is set in Awake and cleared in OnDestroy.
 */
#include "game/runner/Band.h"

#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/runner/BandGenerator.h"
#include "game/runner/RoadGenerator.h"

using BandSlot = eng::StaticInstance<Band>;

Band* Band::Instance() { return BandSlot::Get(); }
void Band::Awake() { BandSlot::Set(this); }
void Band::OnDestroy() { BandSlot::Clear(this); }

float Band::BandStart() const {
    const RoadGenerator* g = roadGenerator.get();
    return g ? g->roadStart : 0.0f;
}
float Band::BandEnd() const {
    const RoadGenerator* g = roadGenerator.get();
    return g ? g->roadEnd : 0.0f;
}
// This is the generator's offset, not the position of this object's transform.
eng::Vec3 Band::BandPosition() const {
    const BandGenerator* g = bandGenerator.get();
    return g ? g->offset : eng::Vec3{};
}
float Band::BandSpeed() const {
    const BandGenerator* g = bandGenerator.get();
    return g ? g->bandSpeed : 0.0f;
}

void Band::Start() {
    rndr = GetComponentInChildren<eng::MeshRenderer>(true);
    // The renderer's own instance: scrolling must not move other users of the material.
    if (eng::MeshRenderer* r = rndr.get()) mat = r->material();
    roadGenerator = GetComponentInParent<RoadGenerator>(true);
    bandGenerator = GetComponentInParent<BandGenerator>(true);
}

void Band::Update() {
    eng::Material* m = mat.get();
    if (!m) return;
    // Scaling by the frame time keeps the scroll independent of the frame rate: at speed 2, a
    // frame of 0.02 s lowers the offset's y by 0.04.
    m->mainTextureOffset = m->mainTextureOffset + eng::Vec2{0, -1} * (eng::Time::deltaTime() * BandSpeed());
    textureOffset = m->mainTextureOffset;
}

LL_REFLECT_NAMED(Band, "Band") {
    r.Base<eng::Component>();
    r.Field("rndr", &Band::rndr);
    r.Field("textureOffset", &Band::textureOffset);
    r.Field("roadGenerator", &Band::roadGenerator);
    r.Field("bandGenerator", &Band::bandGenerator);
}
