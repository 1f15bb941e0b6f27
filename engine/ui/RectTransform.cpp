/*
 * Computes an element's rect and Transform position from its parent's rect, anchors, pivot, offset
 * and size delta. ApplyLayout does one element and must run on parents before children, since each
 * child reads the rect its parent ended up with. It also remembers the position it wrote, which is
 * how a later call notices that other code moved the Transform. ForceUpdate runs the same step
 * over a whole subtree at once.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"

namespace eng {

// Looks at the direct parent only; a parent without a RectTransform gives null even if one exists
// higher up.
RectTransform* ParentRect(const Component& c) {
    Object* p = c.object().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

// Elements appearing, going or changing places change what the UI lays out and draws.
RectTransform::RectTransform() { EventSystem::MarkStructureChanged(); }
// The gathered element lists hold raw pointers to these components, so they must be rebuilt once
// one goes.
RectTransform::~RectTransform() { EventSystem::MarkStructureChanged(); }
void RectTransform::OnEnable() { EventSystem::MarkStructureChanged(); }
void RectTransform::OnDisable() { EventSystem::MarkStructureChanged(); }

bool RectTransform::ApplyLayout(const Rect& parent) {
    Transform& t = transform();
    const Vec3 local = t.localPosition();
    if (!layoutDirty_ && hasWritten_ && local.x == written_.x && local.y == written_.y && last_ == Inputs(parent))
        return false;
    const Vec2 amin = anchorMin, amax = anchorMax, piv = pivot, delta = sizeDelta;
    const Vec2 span = amax - amin;
    // With a parent 800 wide, anchors 0 to 1 and a delta of -20, the width is 780.
    const Vec2 size{parent.width * span.x + delta.x, parent.height * span.y + delta.y};
    const Vec2 ref{parent.x + parent.width * (amin.x + span.x * piv.x),
                   parent.y + parent.height * (amin.y + span.y * piv.y)};
    // Someone moved the Transform since the last layout: keep that move as the new offset.
    if (hasWritten_ && (local.x != written_.x || local.y != written_.y))
        anchoredPosition += Vec2{local.x, local.y} - written_;
    const Vec2 wanted = ref + anchoredPosition.get();
    // The local z is not part of the layout and is carried over.
    if (local.x != wanted.x || local.y != wanted.y) t.SetLocalPosition({wanted.x, wanted.y, local.z});
    written_ = wanted;
    hasWritten_ = true;
    // The pivot is the origin: a 100 by 40 element with a centred pivot starts at (-50, -20).
    rect_ = {-piv.x * size.x, -piv.y * size.y, size.x, size.y};
    // Taken again here because anchoredPosition may have just absorbed a move; older inputs would
    // force another layout next time.
    last_ = Inputs(parent);
    layoutDirty_ = false;
    return true;
}

void RectTransform::SetRootRect(Vec2 size) {
    rect_ = {-pivot->x * size.x, -pivot->y * size.y, size.x, size.y};
    // Makes a later ApplyLayout recompute without mistaking the root's position for a move to
    // keep.
    hasWritten_ = false;
}

void RectTransform::GetWorldCorners(Vec3 (&c)[4]) const {
    const Transform& t = transform();
    c[0] = t.TransformPoint({rect_.xMin(), rect_.yMin(), 0});
    c[1] = t.TransformPoint({rect_.xMin(), rect_.yMax(), 0});
    c[2] = t.TransformPoint({rect_.xMax(), rect_.yMax(), 0});
    c[3] = t.TransformPoint({rect_.xMax(), rect_.yMin(), 0});
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(bool vertical, float size) {
    const RectTransform* p = ParentRect(*this);
    const float parentSize = p ? (vertical ? p->rect().height : p->rect().width) : 0;
    const int i = vertical ? 1 : 0;
    // Inverts the size formula in ApplyLayout: size 300 in a parent of 800 with anchors 0 to 0.5
    // needs a delta of -100.
    sizeDelta.edit()[i] = size - parentSize * (anchorMax.get()[i] - anchorMin.get()[i]);
}

namespace {
void LayoutChildren(const Object& o, const Rect& r) {
    for (const auto& child : o.children()) {
        if (!child->activeSelf()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) {
            rt->ApplyLayout(r);
            LayoutChildren(*child, rt->rect());
        } else {
            // An object without a rect passes its parent's rect through to its children.
            LayoutChildren(*child, r);
        }
    }
}
}  // namespace

void RectTransform::ForceUpdate() {
    // Without a parent rect the element keeps its current rect, and only its descendants are laid
    // out.
    if (const RectTransform* p = ParentRect(*this)) ApplyLayout(p->rect());
    LayoutChildren(object(), rect_);
}

}  // namespace eng
