/*
 * Switches a site's camera views on a timer by keeping one child active at a time. Start launches
 * the timed sequence, and while enabled the component also listens to Constructor::OnFinal through
 * a handle, so a destroyed shifter is skipped.
 */
#include "game/construction/ConstructionVCamShifter.h"

#include "engine/core/Reflect.h"
#include "game/construction/Constructor.h"

void ConstructionVCamShifter::Start() { StartRoutine(Shift()); }

void ConstructionVCamShifter::OnEnable() {
    eng::Handle<ConstructionVCamShifter> self(this);
    finalToken_ = Constructor::OnFinal.AddWithToken([self] {
        if (ConstructionVCamShifter* s = self.get()) s->StartRoutine(s->FinalReaction());
    });
}

void ConstructionVCamShifter::OnDisable() {
    Constructor::OnFinal.Remove(finalToken_);
    finalToken_ = nullptr;
}

void ConstructionVCamShifter::Activate(int index) {
    // Empty slots are skipped, and an index outside the list turns every child off.
    for (size_t i = 0; i < _children.size(); ++i)
        if (eng::Transform* child = _children[i].get()) child->object().SetActive(int(i) == index);
}

eng::Routine ConstructionVCamShifter::Shift() {
    co_await eng::WaitSeconds{0.5f};
    Activate(1);
    Constructor* constructor = Constructor::Instance();
    // Falls back to three seconds when the scene has no Constructor.
    co_await eng::WaitSeconds{constructor ? constructor->CamDelay() : 3.0f};
    Activate(2);
}

eng::Routine ConstructionVCamShifter::FinalReaction() { co_await eng::WaitSeconds{_finalDelayTime}; }

LL_REFLECT_NAMED(ConstructionVCamShifter, "ConstructionVCamShifter") {
    r.Base<eng::Component>();
    r.Field("_children", &ConstructionVCamShifter::_children);
    r.Field("_finalDelayTime", &ConstructionVCamShifter::_finalDelayTime);
}
