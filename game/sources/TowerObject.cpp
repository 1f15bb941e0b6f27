#include "game/sources/TowerObject.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/DisappearAfter.h"
#include "game/common/ForceScript.h"
#include "game/hammers/gates/GarbageCollector.h"
#include "game/sources/BandLocator.h"
#include "game/sources/Source.h"
#include "game/sources/SourceLinks.h"
#include "game/sources/SourceMath.h"
#include "game/sources/SourceTower.h"
#include "game/values/ValueManager.h"

namespace {
// Pieces ride the band on this layer: they meet the year gates' intakes but not each other.
constexpr int kBandLayer = 8;

// Passing true takes in hidden children too, which matters for a broken version that is not
// showing yet.
template <class T>
std::vector<eng::Handle<T>> AllUnder(const eng::Object& o) {
    std::vector<eng::Handle<T>> out;
    for (T* c : o.GetComponentsInChildren<T>(true)) out.emplace_back(c);
    return out;
}
}  // namespace

ForceScript* TowerObject::TowerForce() const { return towerForce.get(); }

void TowerObject::Start() { Gather(); }

// Sets gathered so that Break can tell whether Start has already done this. The object's own type
// stays as it was set when there is no Source above it.
void TowerObject::Gather() {
    gathered = true;
    towerForce = GetComponent<ForceScript>();
    animator = GetComponent<eng::Animator>();
    rbs = AllUnder<eng::Rigidbody>(object());
    disappearAfters = AllUnder<DisappearAfter>(object());
    bandLocators = AllUnder<BandLocator>(object());
    // One weight per band locator, in the same order.
    garbageCollectors.clear();
    // A locator without a GarbageCollector still adds an empty handle, so both lists keep the same
    // length and Break can use one index for both.
    for (const auto& l : bandLocators) garbageCollectors.emplace_back(l->GetComponent<GarbageCollector>());
    forceScripts = AllUnder<ForceScript>(object());
    highlights = AllUnder<eng::Renderer>(object());
    if (const Source* s = GetComponentInParent<Source>(true)) type = s->PieceType();
}

void TowerObject::Init(SourceTower* tower) { sourceTower = tower; }

// The value is the share of damage so far, not an increment: 0.3 shows the Break animation at 0.3,
// and 1 or more breaks the object.
void TowerObject::Damage(float damage) {
    if (breaked) return;
    if (damage >= 1) Break();
    if (eng::Animator* a = animator.get()) a->Play("Break", 0, damage);
}

void TowerObject::Break() {
    if (breaked) return;
    if (!gathered) Gather();
    if (SourceTower* tower = sourceTower.get()) tower->BreakedPiece(this);
    breaked = true;
    object().SetActive(false);
    if (eng::Object* f = fractured.get()) {
        f->transform().SetParent(sources::Junks(), true);
        f->SetActive(true);
    }
    for (const auto& h : highlights)
        if (eng::Renderer* r = h.get()) r->highlight = true;
    for (const auto& h : rbs)
        if (eng::Rigidbody* rb = h.get()) rb->isKinematic = false;
    for (const auto& h : forceScripts)
        if (ForceScript* f = h.get()) f->ApplyForce();
    for (const auto& h : disappearAfters)
        if (DisappearAfter* d = h.get()) d->Run(1, 0.2f);
    const float share = sources::FragmentShare(int(bandLocators.size()));
    eng::Handle<TowerObject> self(this);
    for (size_t i = 0; i < bandLocators.size(); ++i) {
        BandLocator* l = bandLocators[i].get();
        if (!l) continue;
        // The flight is carried along its curve at speed, by a body nothing can move: as a solid
        // among the fragments still tumbling on the road, or among the pieces in a gate's bin, it
        // would fling them up. So a fragment flies on the band's layer, as a tree's slices do, and
        // one a gate has gathered already (a tower at a year gate's intake) stays in the gate. The
        // call must not depend on this (now hidden) object still being there.
        eng::Handle<GarbageCollector> collector = garbageCollectors[i];
        l->DelayedLocate(sources::FragmentDelay(int(i)), {}, [collector](eng::Object* target) {
            if (const GarbageCollector* g = collector.get(); g && g->collected) return false;
            ChangeLayerOf(target);
            return true;
        });
        if (GarbageCollector* g = garbageCollectors[i].get()) g->Amount = share;
    }
    Earn();
}

void TowerObject::ChangeLayer(eng::Object* target) { ChangeLayerOf(target); }

void TowerObject::ChangeLayerOf(eng::Object* target) {
    if (!target) return;
    target->layer = kBandLayer;
    if (eng::Collider* c = target->GetComponent<eng::Collider>()) c->isTrigger = true;
}

// Pays money for any type, and the material as well when the type maps to a value. The count of 0
// adds no extra icons; UpdateValue still sends the one that carries the amount.
void TowerObject::Earn() {
    ValueManager* values = ValueManager::Instance();
    if (!values) return;
    const eng::Vec3 at = transform().position();
    values->UpdateValue(Value::Type::Money, sources::PieceRewardMultiplier(), at, true, 0);
    if (auto kind = sources::ValueOf(int(type)))
        values->UpdateValue(*kind, sources::MaterialAmount(int(type)), at, true, 0);
}

LL_REFLECT_NAMED(TowerObject, "TowerObject") {
    r.Base<eng::Component>();
    r.Field("fractured", &TowerObject::fractured);
    r.Field("TowerForce", &TowerObject::towerForce);
    r.Field("animator", &TowerObject::animator);
    r.Field("rbs", &TowerObject::rbs);
    r.Field("disappearAfters", &TowerObject::disappearAfters);
    r.Field("bandLocators", &TowerObject::bandLocators);
    r.Field("garbageCollectors", &TowerObject::garbageCollectors);
    r.Field("forceScripts", &TowerObject::forceScripts);
    r.Field("highlights", &TowerObject::highlights);
    r.Field("breaked", &TowerObject::breaked);
    r.Field("type", &TowerObject::type);
    r.Field("sourceTower", &TowerObject::sourceTower);
}
