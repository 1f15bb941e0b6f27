/*
 * Builds a stack of copies from its first child and damages them from the bottom up as the
 * reported fraction grows. Start fills Objects in height order and hides the template; Break turns
 * the fraction into whole objects plus one partly damaged object. BreakedPiece can then push the
 * rest of the stack. Start has to run before Break, which does nothing on an empty list.
 */
#include "game/sources/SourceTower.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "game/common/ForceScript.h"
#include "game/sources/SourceMath.h"
#include "game/sources/TowerObject.h"

void SourceTower::Start() {
    Objects.clear();
    // Read before the holder is created: the holder becomes a child too, and in a childless tower
    // it would be taken for the template.
    eng::Transform* first = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
    objectTemplate = first ? first->object().GetComponent<TowerObject>() : nullptr;

    eng::Object* holder = eng::Engine::Current().CreateObject("Tower", &transform());
    holder->transform().SetLocalPosition({});
    holder->transform().SetLocalRotation(eng::Quat{});

    TowerObject* templ = objectTemplate.get();
    if (!templ) return;  // a tower without an object to stack has no objects
    const std::vector<eng::Vec3> positions = CalculatePositions();
    for (size_t i = 0; i < positions.size(); ++i) {
        eng::Object* copy = eng::Instantiate(templ->object(), &holder->transform());
        copy->transform().SetLocalPosition(positions[i]);
        copy->transform().SetLocalRotation(
            sources::TurnsObject(int(i), rotateOnEven) ? eng::Quat::Euler({0, rotation, 0}) : eng::Quat{});
        // Present on each copy, because the template was found by this very component.
        TowerObject* o = copy->GetComponent<TowerObject>();
        o->sourceTower = this;
        // The position in this list is the object's height. Entries must stay in place even when
        // their object is gone, or Break would damage the wrong one.
        Objects.emplace_back(o);
    }
    // Hidden only after the loop, so that the copies are made from an active object.
    templ->object().SetActive(false);
}

std::vector<eng::Vec3> SourceTower::CalculatePositions() const {
    std::vector<eng::Vec3> out;
    for (int i = 0; i < towerHeight; ++i) out.push_back({0, float(i) * towerHeightStep, 0});
    return out;
}

void SourceTower::Break(float totalBreakPercent) {
    // The fraction is the total so far, not the change: 0.5 with 5 objects gives 2.5, so objects 0
    // and 1 get Damage(1) and object 2 gets 0.5. Objects broken earlier get Damage(1) again on
    // each call.
    const sources::TowerBreak plan = sources::PlanTowerBreak(totalBreakPercent, int(Objects.size()));
    for (int i = 0; i < plan.whole; ++i)
        if (TowerObject* o = Objects[size_t(i)].get()) o->Damage(1);
    // At a fraction of 1 whole equals the count, and there is no next object to crack.
    if (plan.whole < int(Objects.size()))
        if (TowerObject* o = Objects[size_t(plan.whole)].get()) o->Damage(plan.part);
}

void SourceTower::BreakedPiece(TowerObject*) {
    if (!forceOthersOnBreak) return;
    // The argument is not used: the force goes to every living object that has a ForceScript, the
    // one that broke included.
    for (const auto& h : Objects)
        if (TowerObject* o = h.get())
            if (ForceScript* f = o->TowerForce()) f->ApplyForce();
}

LL_REFLECT_NAMED(SourceTower, "SourceTower") {
    r.Base<eng::Component>();
    r.Field("Objects", &SourceTower::Objects);
    r.Field("towerHeight", &SourceTower::towerHeight);
    r.Field("towerHeightStep", &SourceTower::towerHeightStep);
    r.Field("rotateOnEven", &SourceTower::rotateOnEven);
    r.Field("rotation", &SourceTower::rotation);
    r.Field("forceOthersOnBreak", &SourceTower::forceOthersOnBreak);
    r.Field("gizmoSize", &SourceTower::gizmoSize);
    r.Field("gizmoColor", &SourceTower::gizmoColor);
    r.Field("objectTemplate", &SourceTower::objectTemplate);
}
