#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

Object::Object(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<Transform>();
    t->object_ = this;
    t->transform_ = t.get();
    t->class_ = Reflection::Find(typeid(Transform));
    transform_ = t.get();
    components_.push_back(std::move(t));
}

Object::~Object() {
    // Children first, then components in reverse order; no hooks run here (Destroy ran them).
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

Component* Object::AddComponent(const ClassInfo& type) {
    if (!type.createComponent) {
        Log::Error("Cannot add " + type.name + ": it is not a component that can be created");
        return nullptr;
    }
    auto c = type.createComponent();
    Component* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

void Object::AttachComponent(std::unique_ptr<Component> c) {
    c->object_ = this;
    c->transform_ = transform_;
    if (!c->class_) c->class_ = Reflection::ClassOf(*c);
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (scene_) ref.Reset();
    if (activeInHierarchy_) Engine::Current().ActivateComponent(ref);
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (destroyQueued_) return;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr);
}

void Object::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && scene_ != nullptr && !destroyQueued_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine& engine = Engine::Current();
    if (now) {
        awakened_ = true;
        // Components may be added while hooks run: index, don't iterate.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
            if (components_[i] && !components_[i]->destroyQueued_) engine.ActivateComponent(*components_[i]);
    } else {
        for (size_t i = 0; i < components_.size(); ++i)
            if (components_[i]) engine.DeactivateComponent(*components_[i]);
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        // A hook may have flipped this object back; children follow its current state.
        children_[i]->RefreshActive(activeInHierarchy_);
    }
}

Object* Object::FindChild(std::string_view path) const {
    Transform* t = transform_->Find(path);
    return t ? &t->object() : nullptr;
}

void Object::AddDetachedChild(std::unique_ptr<Object> child) {
    child->parent_ = this;
    child->scene_ = nullptr;
    child->transform_->MarkDirty();
    children_.push_back(std::move(child));
}

std::string Object::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

}  // namespace eng
