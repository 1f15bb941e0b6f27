/*
 * Allocates transforms in slots of aligned blocks and keeps their world placement as a lazily
 * computed cache. Writes to local values mark the subtree dirty, and the next read of a matrix or
 * rotation climbs to the nearest clean ancestor and recomputes on the way back. World setters
 * convert into the parent's space and go through the local setters, so they share that path. The
 * hierarchy lives in the objects' owning child lists and the scenes' root lists, which the sibling
 * and parent methods edit, raising a shared version count.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#if defined(__SANITIZE_ADDRESS__)
#define LL_TRANSFORM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LL_TRANSFORM_ASAN 1
#endif
#endif
#ifdef LL_TRANSFORM_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace eng {
namespace {

// The blocks transforms are carved from, and the freed slots kept for the next transform. Never
// destroyed, like the component pools: transforms of static game state may be freed during exit.
struct TransformBlocks {
    struct FreeSlot {
        FreeSlot* next;
    };
    std::vector<char*> blocks;
    FreeSlot* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};

TransformBlocks& Blocks() {
    static auto* blocks = new TransformBlocks();
    return *blocks;
}

// Under the address sanitizer a freed transform stays poisoned until it is handed out again, so
// that a use after free is still caught.
void Poison(void* p, std::size_t n) {
#ifdef LL_TRANSFORM_ASAN
    ASAN_POISON_MEMORY_REGION(p, n);
#else
    (void)p, (void)n;
#endif
}
void Unpoison(void* p, std::size_t n) {
#ifdef LL_TRANSFORM_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
    (void)p, (void)n;
#endif
}

}  // namespace

static_assert(sizeof(Transform) <= Transform::kSlot, "a transform outgrew its slot: raise kSlot");
static_assert(alignof(Transform) <= 16 && Transform::kSlot % 16 == 0);
// With 32-byte records a block holds 65536 / 192 = 341 transforms: 10944 bytes of records and
// 54560 of slots make 65504.
static_assert(Transform::kHotBytes + Transform::kPerBlock * Transform::kSlot <= Transform::kBlock);

void* Transform::operator new(std::size_t size) {
    if (size > kSlot) throw std::bad_alloc();
    TransformBlocks& b = Blocks();
    if (TransformBlocks::FreeSlot* f = b.free) {
        // Unpoison first, since reading next touches the slot.
        Unpoison(f, kSlot);
        b.free = f->next;
        return f;
    }
    // Both pointers start null, so the first call also lands here. The block must be aligned to
    // its own size because HotAt finds its start by masking the address.
    if (b.cursor == b.end) {
        char* block = static_cast<char*>(::operator new(kBlock, std::align_val_t(kBlock)));
        b.blocks.push_back(block);
        b.cursor = block + kHotBytes;
        b.end = b.cursor + kPerBlock * kSlot;
    }
    void* out = b.cursor;
    b.cursor += kSlot;
    return out;
}

void Transform::operator delete(void* p, std::size_t) noexcept {
    if (!p) return;
    TransformBlocks& b = Blocks();
    auto* f = static_cast<TransformBlocks::FreeSlot*>(p);
    // The link is written before poisoning; under the sanitizer a later write would be an error.
    f->next = b.free;
    b.free = f;
    Poison(p, kSlot);
}

// The record lies outside the object, in raw or reused memory, so it is built here; otherwise a
// reused slot would keep the old placement and flags.
Transform::Transform() { new (&hot()) Hot(); }

void Transform::MarkSubtreeDirty() {
    Hot& h = hot();
    h.hasChanged = true;
    h.dirty = true;
    if (h.watched) ++watchedChanges_;
    // Goes through MarkDirty, so the walk stops at a child already dirty and flagged, whose
    // descendants are too by the invariant.
    for (const auto& c : object().children_) c->transform_->MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    Hot& h = hot();
    if (h.dirty) {
        Mat4 local = Mat4::TRS(h.localPosition, h.localRotation, localScale_);
        if (Transform* p = parent()) {
            world_ = p->localToWorldMatrix() * local;
            worldRotation_ = (p->rotation() * h.localRotation).Normalized();
        } else {
            world_ = local;
            worldRotation_ = h.localRotation;
        }
        // Only dirty is cleared; hasChanged waits for its own reader. The next write finds the
        // transform clean and propagates again.
        h.dirty = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    const Mat4& m = localToWorldMatrix();
    return {m.m[12], m.m[13], m.m[14]};
}

Quat Transform::rotation() const {
    localToWorldMatrix();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies per axis and ignores rotation, so it is only approximate under rotated, unevenly
    // scaled parents.
    for (Transform* p = parent(); p; p = p->parent()) s = Vec3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    Transform* par = parent();
    SetLocalRotation(par ? (Quat::Inverse(par->rotation()) * q).Normalized() : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return localToWorldMatrix().Inverse().MultiplyPoint3x4(p);
}
Vec3 Transform::InverseTransformVector(const Vec3& v) const { return localToWorldMatrix().Inverse().MultiplyVector(v); }

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& euler, Space space) {
    // Self applies the turn on the right, about the transform's own axes; World applies it on the
    // left, about the world's.
    const Quat r = Quat::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation((localRotation() * r).Normalized());
    else
        SetRotation((r * rotation()).Normalized());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

Transform* Transform::parent() const {
    Object* p = object().parent_;
    return p ? p->transform_ : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

int Transform::childCount() const { return int(object().children_.size()); }

Transform* Transform::GetChild(int index) const {
    const auto& ch = object().children_;
    return index >= 0 && index < int(ch.size()) ? ch[size_t(index)]->transform_ : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with a matching name wins; there is no backtracking to a later namesake
        // if the rest of the path fails under it. An empty path gives this transform.
        for (const auto& c : t->object().children_)
            if (c->name == part) {
                next = c->transform_;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

namespace {
std::vector<std::unique_ptr<Object>>& SiblingList(Object& o) {
    if (o.parent()) return const_cast<std::vector<std::unique_ptr<Object>>&>(o.parent()->children());
    // Stands in for an object with neither parent nor scene; it stays empty.
    static std::vector<std::unique_ptr<Object>> none;
    return o.scene() ? const_cast<std::vector<std::unique_ptr<Object>>&>(o.scene()->roots()) : none;
}
}  // namespace

int Transform::GetSiblingIndex() const {
    auto& list = SiblingList(object());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &object()) return int(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList(object());
    const int from = GetSiblingIndex();
    // GetSiblingIndex also gives 0 when the object is not listed, so the slot is checked before
    // moving it.
    if (list.empty() || list[size_t(from)].get() != &object()) return;
    index = std::clamp(index, 0, int(list.size()) - 1);
    auto self = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    // The index is the final place, after removal: moving A to 2 in A B C D gives B C A D.
    list.insert(list.begin() + index, std::move(self));
    if (index != from) ++hierarchyVersion_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    Object& me = object();
    if (newParent == parent()) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // World placement must be read while the old parent is still linked.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();

    // Take ownership out of the current list.
    std::unique_ptr<Object> self;
    auto& list = SiblingList(me);
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &me) {
            self = std::move(*it);
            list.erase(it);
            break;
        }
    if (!self) return;  // detached objects (template storage) are moved by their owner

    Scene* scene = newParent ? newParent->object().scene_ : me.scene_;
    if (!scene) scene = &Engine::Current().activeScene();
    me.parent_ = newParent ? &newParent->object() : nullptr;
    if (newParent)
        newParent->object().children_.push_back(std::move(self));
    else
        scene->roots_.push_back(std::move(self));
    // The whole subtree now belongs to the new parent's scene.
    me.Walk(true, [&](const Object& o) {
        const_cast<Object&>(o).scene_ = scene;
        return true;
    });

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::one;
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        // World scale 2 under a parent scale of 4 gives local 0.5; a zero parent scale keeps the
        // world value instead of dividing.
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    ++hierarchyVersion_;
    // Needed even when the local values are kept, as a new parent changes the world placement.
    MarkDirty();
    me.RefreshActive(me.parent_ ? me.parent_->activeInHierarchy_ : true);
}

}  // namespace eng
