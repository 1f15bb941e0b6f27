/*
 * Steps the registered Animated items in the order they joined and delivers clip events to an
 * object's components. An Evaluate may fire events whose methods add or remove items during the
 * pass, so until Animate has finished items_ only grows or gets null slots. FireAnimationEvent
 * keeps no state of its own: the caller's warned set decides what has been reported.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace eng {

void AnimationSystem::Add(Animated* a) {
    if (std::find(items_.begin(), items_.end(), a) == items_.end()) items_.push_back(a);
}

void AnimationSystem::Remove(Animated* a) {
    auto it = std::find(items_.begin(), items_.end(), a);
    if (it == items_.end()) return;
    if (stepping_)
        *it = nullptr;  // the pass in progress skips it; compacted afterwards
    else
        items_.erase(it);
}

size_t AnimationSystem::count() const {
    // Slots emptied during a pass do not count.
    return size_t(std::count_if(items_.begin(), items_.end(), [](Animated* a) { return a != nullptr; }));
}

void AnimationSystem::Animate(float dt) {
    stepping_ = true;
    const size_t n = items_.size();  // those that join during the pass start next frame
    // Indexed, since an Add during the pass may reallocate items_ and invalidate iterators.
    for (size_t i = 0; i < n; ++i)
        if (Animated* a = items_[i]) a->Evaluate(dt);
    stepping_ = false;
    std::erase(items_, nullptr);
}

bool FireAnimationEvent(Object& object, const ClipEvent& event, std::set<std::string>& warned) {
    // Handles: a method may add, disable or destroy components of the object.
    std::vector<Handle<Component>> targets;
    for (const auto& c : object.components())
        if (c) targets.emplace_back(c.get());
    bool answered = false;
    for (const auto& h : targets) {
        Component* c = h.get();
        // Gone if an earlier method destroyed it; a disabled component is still called.
        if (!c) continue;
        const ClassInfo* info = c->GetClass();
        const MethodInfo* m = info ? info->FindMethod(event.function) : nullptr;
        if (!m) continue;
        MethodArg arg;
        switch (m->arg) {
            case ArgKind::Float:
                arg = event.floatParameter;
                break;
            case ArgKind::Int:
                arg = event.intParameter;
                break;
            case ArgKind::String:
                arg = event.stringParameter;
                break;
            case ArgKind::Bool:
                // An event has no bool of its own, so a nonzero integer means true.
                arg = event.intParameter != 0;
                break;
            default:
                break;
        }
        m->call(info->fromComponent(c), arg);
        answered = true;
    }
    if (!answered && warned.insert(event.function).second)
        Log::Warning("Animation event \"" + event.function + "\" on \"" + object.name + "\" has no receiver");
    return answered;
}

}  // namespace eng
