#include "game/hammers/gates/MultiYearPart.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/hammers/HammerManager.h"
#include "game/hammers/gates/MultiYearGate.h"
#include "game/common/SoundManager.h"

void MultiYearPart::Start() { FindParts(); }

void MultiYearPart::FindParts() {
    col = GetComponent<eng::Collider>();
    found_ = true;
}

void MultiYearPart::Activate() {
    if (activated) return;
    // The fill may light a lane before the lane's first tick.
    if (!found_) FindParts();
    if (eng::Renderer* r = rndr.get())
        if (eng::Material* m = r->material()) m->color = activeColor;
    SoundManager::Play(SoundManager::SoundEffect::YearLaneLit);
    if (eng::Collider* c = col.get()) c->SetEnabled(true);
    activated = true;
}

void MultiYearPart::Deactivate() {
    if (!found_) FindParts();
    if (eng::Collider* c = col.get()) c->SetEnabled(false);
}

void MultiYearPart::Collect() {
    // Only a lit lane's trigger is on; a contact reported in the same step as another lane's
    // collection finds this lane switched off and gives nothing.
    eng::Collider* c = col.get();
    if (!activated || (c && !c->enabled())) return;
    if (HammerManager* hammers = HammerManager::Instance()) hammers->UpdateValues(value, 0, 0, 0);
    if (MultiYearGate* gate = object().GetComponentInParent<MultiYearGate>(true)) gate->DeactivateAll();
}

LL_REFLECT_NAMED(MultiYearPart, "MultiYearPart") {
    r.Base<eng::Component>();
    r.Field("value", &MultiYearPart::value);
    r.Field("rndr", &MultiYearPart::rndr);
    r.Field("activeColor", &MultiYearPart::activeColor);
    r.Field("col", &MultiYearPart::col);
    r.Field("activated", &MultiYearPart::activated);
    r.Method("Activate", &MultiYearPart::Activate);
    r.Method("Deactivate", &MultiYearPart::Deactivate);
    r.Method("Collect", &MultiYearPart::Collect);
}
