#pragma once
// Drives every enabled animator and legacy animation once per frame, in the engine's animate step
// (after Update and routines, before LateUpdate). Components join in OnEnable and leave in OnDisable.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

class Object;
struct ClipEvent;

// Something the animation system steps: an Animator or a legacy Animation.
class Animated {
public:
    virtual ~Animated() = default;
    virtual void Evaluate(float dt) = 0;
};

class AnimationSystem final : public System {
public:
    static constexpr int kSystemOrder = SystemOrder::Animators;
    static AnimationSystem& Instance() { return Engine::Current().GetSystem<AnimationSystem>(); }
    void Add(Animated* a);
    void Remove(Animated* a);
    size_t count() const;
    void Animate(float dt) override;

private:
    std::vector<Animated*> items_;  // null = left during a pass
    bool stepping_ = false;
};

// Calls the event's method on every component of the object that has it; warns once per name (in
// `warned`) when none has. Returns false if no component answered.
bool FireAnimationEvent(Object& object, const ClipEvent& event, std::set<std::string>& warned);

}  // namespace eng
