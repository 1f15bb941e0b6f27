#pragma once
// The one live instance of a scene component, reached statically. The slot is a weak handle, so it
// reads null once the component's scene is gone; Clear only forgets the instance it was given, so a
// newer instance that took the slot is kept.
#include "engine/core/Handle.h"

template <class T>
class SingleInstance {
public:
    static T* Get() { return Slot().get(); }
    static void Set(T* instance) { Slot() = eng::Handle<T>(instance); }
    static void Clear(T* instance) {
        if (Slot().get() == instance) Slot().reset();
    }

private:
    static eng::Handle<T>& Slot() {
        static eng::Handle<T> slot;
        return slot;
    }
};
