/*
 * Connects a component to the running engine: changes of the enabled flag go to Engine, which
 * activates or deactivates it, while routines and delayed calls go to the scheduler under this
 * component as owner. These paths use Engine::Current() at the moment of the call.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace eng {

Component::~Component() = default;

const std::string& Component::name() const { return object_->name; }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

// The flag is stored before the engine is told, so code run by the activation sees the new state.
// On an inactive object, or once destruction is queued, only the flag changes.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || !object_->activeInHierarchy() || destroyQueued_) return;
    if (enabled)
        Engine::Current().ActivateComponent(*this);
    else
        Engine::Current().DeactivateComponent(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    // An inactive component cannot run routines, nor one being disabled or destroyed (its OnDisable
    // or OnDestroy): the routine would outlive the moment that ends its owner's routines.
    if (!isActiveAndEnabled() || deactivating_ || destroyQueued_) return {};
    return Engine::Current().scheduler().Start(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { Engine::Current().scheduler().Stop(id); }
void Component::StopAllRoutines() { Engine::Current().scheduler().StopOwner(liveId()); }

// The interval -1 marks a call that happens once; InvokeRepeating passes its own interval through
// the same scheduler entry.
void Component::Invoke(const std::string& method, float delay) {
    Engine::Current().scheduler().Invoke(*this, method, delay, -1);
}
void Component::InvokeRepeating(const std::string& method, float delay, float interval) {
    Engine::Current().scheduler().Invoke(*this, method, delay, interval);
}
// A null method name stands for all of this component's pending calls; the overload below narrows
// it to one method.
void Component::CancelInvoke() { Engine::Current().scheduler().CancelInvoke(liveId(), nullptr); }
void Component::CancelInvoke(const std::string& method) {
    Engine::Current().scheduler().CancelInvoke(liveId(), &method);
}
bool Component::IsInvoking(const std::string& method) const {
    return Engine::Current().scheduler().IsInvoking(liveId(), method);
}

}  // namespace eng
