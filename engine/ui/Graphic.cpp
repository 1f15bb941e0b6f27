/*
 * Ties a drawable element to its canvas and hit-tests it. Construction, destruction, enabling and
 * disabling all bump the UI's structure version, which makes cached canvas lookups stale, and
 * enabled graphics are listed in the EventSystem. A hit test turns the screen point into a ray,
 * meets the element's plane and checks the rect laid out last.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Graphic::Graphic() { EventSystem::MarkStructureChanged(); }
Graphic::~Graphic() { EventSystem::MarkStructureChanged(); }

Canvas* Graphic::canvas() const {
    // Both versions must match; a null result is cached in the same way.
    if (canvasHierarchy_ == Transform::hierarchyVersion() && canvasStructure_ == EventSystem::structureVersion())
        return canvas_;
    // The root canvas decides screen or world placement and sorting.
    Canvas* found = nullptr;
    // The walk goes on to the top, so the last canvas found is the outermost.
    for (const Object* o = &object(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    canvas_ = found;
    canvasHierarchy_ = Transform::hierarchyVersion();
    canvasStructure_ = EventSystem::structureVersion();
    return found;
}

bool Graphic::Raycast(Vec2 p) const {
    const RectTransform* rt = rectTransform();
    const Canvas* c = canvas();
    if (!rt || !c) return false;
    // On screen canvases world units are pixels, so the ray runs straight along +z from far in
    // front.
    Ray ray({p.x, p.y, -10000}, {0, 0, 1});
    if (c->worldSpace()) {
        const Camera* cam = c->worldCamera ? c->worldCamera.get() : Camera::main();
        if (!cam) return false;
        ray = cam->ScreenPointToRay(p);
    }
    // Meet the element's plane, then test the point in its own rect.
    const Transform& t = transform();
    const Vec3 n = t.forward(), o = t.position();
    const float denom = Vec3::Dot(ray.direction, n);
    // A plane seen edge-on has no usable meeting point, and dividing would blow up.
    if (std::abs(denom) < 1e-6f) return false;
    const float d = Vec3::Dot(o - ray.origin, n) / denom;
    if (d < 0) return false;
    const Vec3 local = t.InverseTransformPoint(ray.GetPoint(d));
    return rt->rect().Contains({local.x, local.y});
}

void Graphic::OnEnable() {
    EventSystem::MarkStructureChanged();
    EventSystem::Instance().graphics.push_back(this);
}
void Graphic::OnDisable() {
    EventSystem::MarkStructureChanged();
    std::erase(EventSystem::Instance().graphics, this);
}

}  // namespace eng
