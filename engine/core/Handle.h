#pragma once
// Weak handles to engine objects (scene objects, components, assets that can die).
// Every live object owns a slot in one registry; a handle keeps (index, generation) and reads as null
// once the slot's generation has moved on, so "does it still exist" checks are a lookup, not a guess.
#include <cstdint>
#include <vector>

namespace eng {

class Live;

struct LiveId {
    uint32_t index = 0;  // 0 means none
    uint32_t generation = 0;
    friend bool operator==(LiveId a, LiveId b) = default;
};

class LiveRegistry {
public:
    static LiveId Add(Live* target);
    static void Remove(LiveId id);
    // A non-zero index comes from Add, so the table exists.
    static Live* Get(LiveId id) {
        if (id.index == 0) return nullptr;
        const auto& s = *slots_;
        if (id.index >= s.size()) return nullptr;
        const Slot& slot = s[id.index];
        return slot.generation == id.generation ? slot.target : nullptr;
    }
    // The copy being made of a live target (see CloneHierarchy), or null.
    static Live* CopyOf(LiveId id) {
        if (id.index == 0) return nullptr;
        const auto& s = *slots_;
        if (id.index >= s.size() || s[id.index].generation != id.generation) return nullptr;
        const uint32_t c = s[id.index].copy;
        return c ? s[c].target : nullptr;
    }
    static void SetCopy(LiveId id, const Live* copy);

private:
    struct Slot {
        Live* target = nullptr;
        uint32_t generation = 1;
        uint32_t copy = 0;  // registry index of the copy in progress; fits the slot's padding
    };
    // Made by the first Add and never destroyed: static game state (a settings asset held by a
    // static pointer, the asset cache) dies during exit after the registry would have, and its
    // destructors still unregister here. Plain pointers, set up before any code runs, so that a
    // look-up is a load, not a call.
    static inline std::vector<Slot>* slots_ = nullptr;  // slot 0 is never used
    static inline std::vector<uint32_t>* free_ = nullptr;
};

// Base of everything a handle can point at. Not copyable: identity matters.
class Live {
public:
    Live() : id_(LiveRegistry::Add(this)) {}
    Live(const Live&) = delete;
    Live& operator=(const Live&) = delete;
    virtual ~Live() { LiveRegistry::Remove(id_); }
    LiveId liveId() const { return id_; }

    // While a hierarchy is being copied, each source object and component points at its copy, so
    // that references inside the copy are remapped by a look-up in the registry, not a table.
    Live* copyInProgress() const { return LiveRegistry::CopyOf(id_); }
    void SetCopyInProgress(const Live* copy) const { LiveRegistry::SetCopy(id_, copy); }

private:
    LiveId id_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : id_(target ? static_cast<const Live*>(target)->liveId() : LiveId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.get()) {}

    T* get() const { return static_cast<T*>(LiveRegistry::Get(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    LiveId id() const { return id_; }
    void reset() { id_ = {}; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    LiveId id_;
};

}  // namespace eng
