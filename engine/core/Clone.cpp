/*
 * Copies an object hierarchy in two passes. CloneNode first builds the objects and components and
 * leaves in each source a link to its copy; the second walk then copies fields through those
 * links, so a reference to something later in the hierarchy can be remapped too. The links are
 * stored in the sources, const or not, so two copies of one source must not overlap.
 */
#include "engine/core/Clone.h"

#include "engine/core/Log.h"

namespace eng {
namespace {

// First pass: the objects and components, each source one linked to its copy.
std::unique_ptr<Object> CloneNode(const Object& src) {
    auto copy = std::make_unique<Object>(src.name);
    copy->tag = src.tag;
    copy->layer = src.layer;
    copy->SetActive(src.activeSelf());
    Transform& t = copy->transform();
    t.SetLocalPosition(src.transform().localPosition());
    t.SetLocalRotation(src.transform().localRotation());
    t.SetLocalScale(src.transform().localScale());
    src.SetCopyInProgress(copy.get());
    src.transform().SetCopyInProgress(&t);
    for (const auto& c : src.components()) {
        // The new object brings its own Transform, whose values and link were set above; adding it
        // here would make a second one.
        if (!c || c.get() == &src.transform()) continue;
        const ClassInfo* info = c->GetClass();
        // The component left out gets no copy link, so the second pass finds null and skips it.
        if (!info || !info->createComponent) {
            Log::Error("Instantiate: " + src.Path() +
                       " has a component that is not reflected; it is left out of the copy");
            continue;
        }
        Component* dst = copy->AddComponent(*info);  // detached: no hooks run
        dst->SetEnabled(c->enabled());
        c->SetCopyInProgress(dst);
    }
    copy->ReserveChildren(src.children().size());
    for (const auto& child : src.children()) copy->AddDetachedChild(CloneNode(*child));
    return copy;
}

// The same field accessors are applied to both sides, so the two components must be of exactly the
// same class. The const_cast only serves fromComponent's signature; the source side is where
// values are copied from.
void CopyFields(const Component& src, Component& dst, const CopyContext& cx) {
    const ClassInfo* info = src.GetClass();
    if (!info || info != dst.GetClass()) return;
    void* from = info->fromComponent(const_cast<Component*>(&src));
    void* to = info->fromComponent(&dst);
    for (const auto& f : info->Fields()) f.type()->Copy(f.access(from), f.access(to), cx);
}

// Clears the source's copy links however the copy ends.
struct Unlink {
    const Object& src;
    ~Unlink() {
        src.Walk(true, [](const Object& o) {
            o.SetCopyInProgress(nullptr);
            for (const auto& c : o.components())
                if (c) c->SetCopyInProgress(nullptr);
            return true;
        });
    }
};

}  // namespace

std::unique_ptr<Object> CloneHierarchy(const Object& src) {
    // Declared before the first pass, so that the links already set are cleared even if CloneNode
    // throws halfway.
    Unlink unlink{src};
    auto root = CloneNode(src);
    // Second pass, once every copy exists: fields, with references into the source remapped.
    const CopyContext cx{true};
    src.Walk(true, [&](const Object& o) {
        for (const auto& c : o.components())
            if (c && c.get() != &o.transform())
                if (auto* dst = static_cast<Component*>(c->copyInProgress())) CopyFields(*c, *dst, cx);
        return true;
    });
    return root;
}

}  // namespace eng
