#pragma once
// Components: behaviour attached to scene objects. The engine calls the hooks below at fixed moments;
// a class only pays for the per-frame hooks it overrides.
#include <string>
#include <string_view>

#include "engine/core/ComponentPool.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace eng {

class Object;
class Transform;
class Collider;
struct Collision;
class Engine;

class Component : public Live {
public:
    Component() = default;
    ~Component() override;

    // Components come from the engine's pools (see ComponentPool.h); the size is the dynamic type's.
    static void* operator new(std::size_t size) { return pool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { pool::Free(p, size); }

    Object& object() const { return *object_; }
    Transform& transform() const { return *transform_; }
    const std::string& name() const;
    const ClassInfo* GetClass() const { return class_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy: the state in which hooks run.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Timed routines, owned by this component: they end when it is disabled or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Calls a reflected method without arguments after a scaled delay.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float interval);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;

    // Hooks.
    // When code adds the component to an object in a scene, as an editor does when one is added:
    // fill fields from the object (a collider fits its mesh). Content and copies bring their own
    // fields and do not run it.
    virtual void Reset() {}
    virtual void OnValidate() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contact messages (sent by the physics module).
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

private:
    friend class Object;
    friend class Engine;
    friend class Scheduler;
    Object* object_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, cached: the most used link in per-frame code
    const ClassInfo* class_ = nullptr;
    int slots_[3] = {-1, -1, -1};  // positions in the engine's update, late-update and fixed-update lists
    // Bits, so that a subclass's own fields begin in the component's first cache line.
    bool enabled_ : 1 = true;
    bool awoken_ : 1 = false;
    bool started_ : 1 = false;
    bool running_ : 1 = false;  // OnEnable has run and OnDisable not yet
    bool startQueued_ : 1 = false;
    bool deactivating_ : 1 = false;  // inside OnDisable
    bool destroyQueued_ : 1 = false;
};

// Detects which per-frame hooks and contact messages a class overrides.
template <class T>
void FillHooks(ClassInfo& info) {
    info.hooks.update = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    info.hooks.lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    info.hooks.fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    using TriggerHook = void (Component::*)(Collider&);
    info.hooks.trigger = !std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook> ||
                         !std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook> ||
                         !std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>;
    using CollisionHook = void (Component::*)(const Collision&);
    info.hooks.collision = !std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook> ||
                           !std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook> ||
                           !std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>;
}

}  // namespace eng
