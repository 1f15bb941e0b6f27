#include "engine/core/Clone.h"

#include "engine/core/Log.h"

namespace eng {
namespace {

std::unique_ptr<Object> CloneNode(const Object& src, RemapTable& remap,
                                  std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto copy = std::make_unique<Object>(src.name);
    copy->tag = src.tag;
    copy->layer = src.layer;
    copy->SetActive(src.activeSelf());
    Transform& t = copy->transform();
    t.SetLocalPosition(src.transform().localPosition());
    t.SetLocalRotation(src.transform().localRotation());
    t.SetLocalScale(src.transform().localScale());
    remap[&src] = copy.get();
    remap[&src.transform()] = &t;
    for (const auto& c : src.components()) {
        if (!c || c.get() == &src.transform()) continue;
        const ClassInfo* info = c->GetClass();
        if (!info || !info->createComponent) {
            Log::Error("Instantiate: " + src.Path() +
                       " has a component that is not reflected; it is left out of the copy");
            continue;
        }
        Component* dst = copy->AddComponent(*info);  // detached: no hooks run
        dst->SetEnabled(c->enabled());
        remap[c.get()] = dst;
        pairs.emplace_back(c.get(), dst);
    }
    for (const auto& child : src.children()) {
        copy->AddDetachedChild(CloneNode(*child, remap, pairs));
    }
    return copy;
}

}  // namespace

void CopyFields(const Component& src, Component& dst, const RemapTable& remap) {
    const ClassInfo* info = src.GetClass();
    if (!info || info != dst.GetClass()) return;
    CopyContext cx{&remap};
    void* from = info->fromComponent(const_cast<Component*>(&src));
    void* to = info->fromComponent(&dst);
    for (const auto& f : info->Fields()) f.type()->Copy(f.access(from), f.access(to), cx);
}

std::unique_ptr<Object> CloneHierarchy(const Object& src, RemapTable& remap) {
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto root = CloneNode(src, remap, pairs);
    for (auto& [from, to] : pairs) CopyFields(*from, *to, remap);
    return root;
}

}  // namespace eng
