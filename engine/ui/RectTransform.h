#pragma once
// Rectangle layout of a UI element, kept beside its Transform. The rect is placed in the parent's
// rect by anchors (fractions of the parent rect), a pivot (fraction of its own rect) and an
// offset and size delta in canvas units. Layout writes the Transform's local position (the
// pivot's place relative to the parent's pivot), so a Transform moved by code moves the element:
// the next layout reads the change back into anchoredPosition.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/UiField.h"

namespace eng {

class RectTransform : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    UiField<Vec2> anchorMin{Vec2{0.5f, 0.5f}};
    UiField<Vec2> anchorMax{Vec2{0.5f, 0.5f}};
    UiField<Vec2> pivot{Vec2{0.5f, 0.5f}};
    UiField<Vec2> anchoredPosition{Vec2{0, 0}};
    UiField<Vec2> sizeDelta{Vec2{100, 100}};

    // The rect in this element's own local space (origin at the pivot), as of the last layout.
    const Rect& rect() const { return rect_; }
    // Corners in world space (screen pixels on screen canvases): bottom-left, top-left,
    // top-right, bottom-right.
    void GetWorldCorners(Vec3 (&corners)[4]) const;
    // Stretches to fill the parent (anchors 0..1, no offsets).
    void StretchToParent();
    void SetSizeWithCurrentAnchors(bool vertical, float size);

    // Lays this element out inside a parent rect (in the parent's local space); the UI calls it
    // top-down from each canvas. Does nothing when the parent rect, this element's fields and its
    // Transform's position are as they were after the last layout; returns whether it recomputed.
    bool ApplyLayout(const Rect& parentRect);
    // Sets the rect directly (a canvas root sized to the screen).
    void SetRootRect(Vec2 size);
    // Lays out this element and its descendants from the nearest parent rect now.
    void ForceUpdate();
    // The next layout recomputes this element even if nothing it reads changed.
    void SetLayoutDirty() { layoutDirty_ = true; }

    void OnEnable() override;
    void OnDisable() override;

private:
    // What the last layout was computed from.
    struct LayoutInputs {
        Rect parent;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs Inputs(const Rect& parent) const {
        return {parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
    }
    Rect rect_{-50, -50, 100, 100};
    Vec2 written_{};
    bool hasWritten_ = false;
    bool layoutDirty_ = true;
    LayoutInputs last_;
};

// The parent's RectTransform, or null (a canvas root).
RectTransform* ParentRect(const Component& c);

}  // namespace eng
