#pragma once
// What a component's .cpp includes to register itself: every field kind, references and events.
#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/ReflectTypes.h"

namespace eng {

// Resolves a content reference to the handle's type: an object reference picks the object's T
// component, a component reference its object or transform as asked.
template <class T>
T* CastReference(Live* target) {
    if (!target) return nullptr;
    if constexpr (std::is_same_v<T, Live>) {
        return target;
    } else if constexpr (std::is_same_v<T, Object>) {
        if (auto* o = dynamic_cast<Object*>(target)) return o;
        if (auto* c = dynamic_cast<Component*>(target)) return &c->object();
        return nullptr;
    } else {
        if (auto* t = dynamic_cast<T*>(target)) return t;
        if (auto* o = dynamic_cast<Object*>(target)) return o->GetComponent<T>();
        if (auto* c = dynamic_cast<Component*>(target)) return c->object().GetComponent<T>();
        return nullptr;
    }
}

json WriteReference(const Live* target);
Live* ReadReference(const json& j, ReadContext& cx, const std::string& expected);

template <class T>
struct Serializer<Handle<T>> {
    static std::string Name() { return "reference"; }
    static void Read(const json& j, Handle<T>& h, ReadContext& cx) {
        if (j.is_null()) {
            h.reset();
            return;
        }
        Live* target = ReadReference(j, cx, "a reference {\"ref\": id} or null");
        T* cast = CastReference<T>(target);
        if (!cast) cx.Fail("a reference to an object that has the required component");
        h = Handle<T>(cast);
    }
    static json Write(const Handle<T>& h, const WriteContext&) { return WriteReference(h.get()); }
    static void Copy(const Handle<T>& src, Handle<T>& dst, const CopyContext& cx) {
        dst = Handle<T>(static_cast<T*>(cx.Map(src.get())));
    }
};

template <>
struct Serializer<Event> {
    static std::string Name() { return "event"; }
    static void Read(const json& j, Event& e, ReadContext& cx);
    static json Write(const Event& e, const WriteContext& wx);
    static void Copy(const Event& src, Event& dst, const CopyContext& cx);
};

}  // namespace eng
