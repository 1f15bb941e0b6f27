#pragma once
// Single-instance static references ("the level's manager", "the current store"): one per type
// (and tag, for a type kept in more than one role), set by the instance while it lives. A reference
// to a scene object or component reads null once its target is destroyed, on its own or with its
// scene, so a static left over from an unloaded scene never dangles and no class needs a
// hand-written slot.
//
//   LevelManager* LevelManager::scr() { return eng::StaticInstance<LevelManager>::Get(); }
//   void LevelManager::Awake() { eng::StaticInstance<LevelManager>::Set(this); }
//   void LevelManager::OnDestroy() { eng::StaticInstance<LevelManager>::Clear(this); }
#include <type_traits>

#include "engine/core/Handle.h"

namespace eng {

template <class T, class Tag = T>
class StaticInstance {
public:
    static T* Get() {
        const Slot& s = slot();
        if (!s.watched) return s.target;  // not a scene object: kept until cleared
        return LiveRegistry::Get(s.id) ? s.target : nullptr;
    }
    static void Set(T* target) {
        Slot& s = slot();
        s.target = target;
        const Live* live = AsLive(target);
        s.watched = live != nullptr;
        s.id = live ? live->liveId() : LiveId{};
    }
    // Clears only if it still refers to target: a newer instance may have taken its place.
    static void Clear(const T* target) {
        if (Get() == target) Set(nullptr);
    }

private:
    struct Slot {
        T* target = nullptr;
        LiveId id;
        bool watched = false;
    };
    static Slot& slot() {
        static Slot s;
        return s;
    }
    static const Live* AsLive(const T* target) {
        if (!target) return nullptr;
        if constexpr (std::is_base_of_v<Live, T>)
            return target;
        else if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const Live*>(target);  // an interface implemented by a component
        else
            return nullptr;
    }
};

}  // namespace eng
