#include "game/construction/HolePoint.h"

#include "engine/core/Reflect.h"

namespace {
eng::Handle<eng::Transform>& PointSlot() {
    static eng::Handle<eng::Transform> h;
    return h;
}
eng::Handle<HoleParentSingleton>& ParentSlot() {
    static eng::Handle<HoleParentSingleton> h;
    return h;
}
}  // namespace

eng::Transform* HolePoint::Current() { return PointSlot().get(); }
void HolePoint::Register(eng::Transform& point) { PointSlot() = &point; }

HoleParentSingleton* HoleParentSingleton::instance() { return ParentSlot().get(); }
void HoleParentSingleton::Awake() { ParentSlot() = this; }
void HoleParentSingleton::OnDestroy() {
    if (ParentSlot().get() == this) ParentSlot().reset();
}

void HoleParentSetter::Start() {
    if (HoleParentSingleton* parent = HoleParentSingleton::instance())
        parent->transform().SetPositionAndRotation(transform().position(), transform().rotation());
}

LL_REFLECT_NAMED(HolePoint, "HolePoint") { r.Base<eng::Component>(); }
LL_REFLECT_NAMED(HoleParentSingleton, "HoleParentSingleton") { r.Base<eng::Component>(); }
LL_REFLECT_NAMED(HoleParentSetter, "HoleParentSetter") { r.Base<eng::Component>(); }
