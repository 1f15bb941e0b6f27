#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

Object::Object(std::string n) : name(std::move(n)) {
    std::unique_ptr<Transform> t(new Transform());
    t->object_ = this;
    t->transform_ = t.get();
    static const ClassInfo* const transformClass = Reflection::Find(typeid(Transform));
    t->class_ = transformClass;
    transform_ = t.get();
    components_.reserve(2);  // the transform and, most often, one more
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
    raw->class_ = &type;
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
    Engine& engine = Engine::Current();
    if (!now) {
        activeInHierarchy_ = false;
        for (size_t i = 0; i < components_.size(); ++i)
            if (components_[i]) engine.DeactivateComponent(*components_[i]);
        // A hook may have flipped this object back; children follow its current state.
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
        return;
    }
    // The whole subtree reports active before the first hook runs, so an Awake that looks for its
    // children finds them; the hooks then run in hierarchy order, parent first. Destruction is
    // deferred to the end of the frame, so the gathered objects outlive the hooks.
    std::vector<Object*> woken;
    MarkActive(woken);
    for (Object* o : woken) {
        // A hook may have deactivated an object further down; it wakes when activated again.
        if (!o->activeInHierarchy_) continue;
        o->awakened_ = true;
        // Components may be added while hooks run: index, don't iterate.
        for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i)
            if (o->components_[i] && !o->components_[i]->destroyQueued_) engine.ActivateComponent(*o->components_[i]);
    }
}

void Object::MarkActive(std::vector<Object*>& woken) {
    activeInHierarchy_ = true;
    woken.push_back(this);
    for (const auto& c : children_)
        if (c->activeSelf_ && !c->destroyQueued_ && c->scene_ && !c->activeInHierarchy_) c->MarkActive(woken);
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
