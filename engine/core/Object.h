#pragma once
// Scene objects: a name, tag, layer, active flag, a transform and components, in a hierarchy.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

class Object final : public Live {
public:
    explicit Object(std::string name = "Object");
    ~Object() override;
    // From the engine's pools, as components are (see ComponentPool.h).
    static void* operator new(std::size_t size) { return pool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { pool::Free(p, size); }

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Components. AddComponent runs Awake and OnEnable at once when the object is active.
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        static const ClassInfo* const info = Reflection::Find(typeid(T));  // exact: the object is a T
        c->class_ = info;
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(const ClassInfo& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The component as a T, or null. Finds match by the component's reflected class: whether a class
    // is a T is asked of the C++ type system once per (class, T) and remembered, so a find costs a
    // table look-up per component. Components of classes without reflection are cast each time.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_same_v<T, Component>) {
            return c;
        } else {
            const ClassInfo* k = c->class_;
            if (!k) return dynamic_cast<T*>(c);
            int8_t& known = k->KnownIsA(TypeSlot<T>());
            if (known == 0) known = dynamic_cast<T*>(c) ? 1 : -1;
            if (known < 0) return nullptr;
            if constexpr (std::is_base_of_v<Component, T>)
                return static_cast<T*>(c);
            else
                return dynamic_cast<T*>(c);  // an interface beside Component: cast the matches only
        }
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (c && !c->destroyQueued_)
                if (T* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (c && !c->destroyQueued_)
                if (T* t = As<T>(c.get())) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Depth first, this object first, in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const Object& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](const Object& o) {
            o.GetComponents(out);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Object* o = this; o; o = o->parent_)
            if (includeInactive || o->activeInHierarchy_)
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Hierarchy.
    Object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    Object* FindChild(std::string_view path) const;
    // "Canvas/Menu/Play": names from the root down.
    std::string Path() const;
    bool destroyQueued() const { return destroyQueued_; }
    // For builders of detached hierarchies (content loading, copies): no scene, no hooks.
    void AddDetachedChild(std::unique_ptr<Object> child);
    void ReserveChildren(size_t n) { children_.reserve(n); }

    // Visits this object and its descendants depth first; the visitor returns false to stop.
    template <class F>
    bool Walk(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visit(*this)) return false;
        for (const auto& c : children_)
            if (!c->Walk(includeInactive, visit)) return false;
        return true;
    }

private:
    friend class Transform;
    friend class Component;
    friend class Engine;
    friend class Scene;
    void AttachComponent(std::unique_ptr<Component> c);
    // Recomputes activeInHierarchy for this subtree and runs enable/disable hooks for what changed.
    void RefreshActive(bool parentActive);
    // Sets activeInHierarchy on this object and every descendant that becomes active, in hierarchy order.
    void MarkActive(std::vector<Object*>& woken);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // false until placed in a scene
    bool destroyQueued_ = false;
    bool awakened_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return object_->GetComponentInParent<T>(includeInactive);
}

}  // namespace eng
