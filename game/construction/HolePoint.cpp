/*
 * Keeps the point where pieces start and the hole's parent in static slots, so callers reach them
 * without a scene reference.
 */
#include "game/construction/HolePoint.h"

#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"

eng::Transform* HolePoint::Current() { return eng::StaticInstance<eng::Transform, HolePoint>::Get(); }
// The slot is keyed by HolePoint but holds a plain Transform, so an object without that component
// can register too.
void HolePoint::Register(eng::Transform& point) { eng::StaticInstance<eng::Transform, HolePoint>::Set(&point); }

HoleParentSingleton* HoleParentSingleton::instance() { return eng::StaticInstance<HoleParentSingleton>::Get(); }
void HoleParentSingleton::Awake() { eng::StaticInstance<HoleParentSingleton>::Set(this); }
void HoleParentSingleton::OnDestroy() { eng::StaticInstance<HoleParentSingleton>::Clear(this); }

void HoleParentSetter::Start() {
    // Without a registered parent the setter does nothing.
    if (HoleParentSingleton* parent = HoleParentSingleton::instance())
        parent->transform().SetPositionAndRotation(transform().position(), transform().rotation());
}

LL_REFLECT_NAMED(HolePoint, "HolePoint") { r.Base<eng::Component>(); }
LL_REFLECT_NAMED(HoleParentSingleton, "HoleParentSingleton") { r.Base<eng::Component>(); }
LL_REFLECT_NAMED(HoleParentSetter, "HoleParentSetter") { r.Base<eng::Component>(); }
