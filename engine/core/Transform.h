#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent.
// Every object has exactly one, always its first component. The world matrix is cached and
// recomputed only when this transform or one of its ancestors changed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace eng {

enum class Space { World, Self };

class Transform final : public Component {
    // What per-frame code reads and writes most: the local position and rotation and the flags a
    // write tests. These records lie apart from the transforms, packed in creation order, so a loop
    // that moves many objects walks 32 bytes a transform instead of the transforms' own lines.
    struct Hot {
        Vec3 localPosition{};
        bool dirty = true;
        bool hasChanged = true;
        bool watched = false;
        Quat localRotation{};
    };
    // The record of the transform whose storage holds `inside`.
    static Hot& HotAt(const void* inside) {
        const auto a = reinterpret_cast<std::uintptr_t>(inside);
        const std::uintptr_t block = a & ~std::uintptr_t(kBlock - 1);
        return reinterpret_cast<Hot*>(block)[(a - block - kHotBytes) / kSlot];
    }
    Hot& hot() const { return HotAt(this); }

public:
    // Transforms are carved from blocks aligned to their size: a block holds the records first, then
    // the transforms, so a transform's record follows from its address alone, without a load.
    static constexpr std::size_t kBlock = 64 * 1024;
    static constexpr std::size_t kSlot = 160;  // a transform's share of a block (checked in Transform.cpp)
    static constexpr std::size_t kPerBlock = kBlock / (kSlot + sizeof(Hot));
    static constexpr std::size_t kHotBytes = (kPerBlock * sizeof(Hot) + 63) / 64 * 64;
    // Only an object makes its transform, from those blocks.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // Local placement.
    const Vec3& localPosition() const { return hot().localPosition; }
    const Quat& localRotation() const { return hot().localRotation; }
    const Vec3& localScale() const { return localScale_; }
    // Inline: the most frequent calls of per-frame code; an already dirty transform costs a test.
    void SetLocalPosition(const Vec3& p) {
        Hot& h = hot();
        h.localPosition = p;
        if (!(h.dirty && h.hasChanged)) MarkSubtreeDirty();
    }
    void SetLocalRotation(const Quat& q) {
        Hot& h = hot();
        h.localRotation = q;
        if (!(h.dirty && h.hasChanged)) MarkSubtreeDirty();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        MarkDirty();
    }
    Vec3 localEulerAngles() const { return localRotation().EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }

    // World placement.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 forward() const { return rotation() * Vec3::forward; }
    Vec3 right() const { return rotation() * Vec3::right; }
    Vec3 up() const { return rotation() * Vec3::up; }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(const Vec3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return Quat::Inverse(rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3::up);

    // Hierarchy.
    Transform* parent() const;
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    // Finds a descendant by a path of names such as "pivot/front".
    Transform* Find(std::string_view path) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform& other) const;

    // Counts every change of parent or sibling order anywhere, so that caches of hierarchy lookups
    // (a UI element's canvas, a canvas's draw order) can tell when to look again.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }

    // A watched transform counts its changes (own or an ancestor's) in one shared count, so that a
    // cache over many transforms (a canvas's elements) can tell at a glance that none of them moved.
    // A change is counted when the transform was clean (its matrix read since the last change):
    // the watcher reads the matrices of what it watches whenever it looks at them.
    void Watch() { hot().watched = true; }
    static uint64_t watchedChanges() { return watchedChanges_; }

    // Set whenever the world placement changes (own or an ancestor's). The physics world reads and
    // clears it to mirror moved colliders; it has a single owner so that no move goes unseen.
    // Reads and writes as a bool; the flag itself is kept in the transform's record.
    class ChangedFlag {
    public:
        ChangedFlag() = default;
        ChangedFlag(const ChangedFlag&) = delete;
        ChangedFlag& operator=(const ChangedFlag&) = delete;
        operator bool() const { return HotAt(this).hasChanged; }
        ChangedFlag& operator=(bool changed) {
            HotAt(this).hasChanged = changed;
            return *this;
        }
    };
    ChangedFlag hasChanged;

private:
    inline static uint64_t hierarchyVersion_ = 0;
    inline static uint64_t watchedChanges_ = 0;
    friend class Object;
    friend class Engine;
    Transform();
    // Invariant: a dirty transform's descendants are dirty (and flagged changed) too.
    void MarkDirty() {
        const Hot& h = hot();
        if (!(h.dirty && h.hasChanged)) MarkSubtreeDirty();
    }
    void MarkSubtreeDirty();
    Vec3 localScale_{1, 1, 1};
    mutable Quat worldRotation_{};
    mutable Mat4 world_ = Mat4::Identity();
};

}  // namespace eng
