/*
 * Moves an object so that the centre, top or bottom of its rendered bounds lands on a target
 * point. Measure zeroes the local position and reads the bounds there, and Place computes the new
 * position from them.
 */
#include "game/common/FixCenter.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

using eng::Vec3;

bool FixCenter::Measure(Vec3& offset, eng::Bounds& bounds) {
    eng::Transform& t = transform();
    // Has to precede the bounds, or the old position would enter the result. It stays at zero if
    // no renderer is found.
    t.SetLocalPosition({0, 0, 0});
    // The parent's local position, not its world one: exact only for a top-level parent without
    // rotation or scale, which is how these objects are authored.
    const eng::Transform* parent = t.parent();
    offset = parent ? parent->localPosition() : Vec3{0, 0, 0};
    const eng::Renderer* renderer = GetComponent<eng::Renderer>();
    if (!renderer) {
        eng::Log::Info("Need renderer");
        return false;
    }
    bounds = renderer->bounds();
    return true;
}

void FixCenter::Place(Vec3 target, float yShift) {
    Vec3 offset;
    eng::Bounds b;
    if (!Measure(offset, b)) return;
    // Without a parent, for target y = 0, a centre at 3 and a height of 4, Fix gives -3, CenterTop
    // gives -5 and brings the top from 5 to 0, and CenterBottom gives -1 and brings the bottom
    // from 1 to 0.
    transform().SetLocalPosition(offset + (target - b.center) + Vec3{0, yShift * b.Size().y / 2, 0});
}

void FixCenter::Fix() { Place({0, 0, 0}, 0); }
void FixCenter::CenterTop() { Place(centerPos, -1); }
void FixCenter::CenterBottom() { Place(centerPos, 1); }

LL_REFLECT_NAMED(FixCenter, "FixCenter") {
    r.Base<eng::Component>();
    r.Field("centerPos", &FixCenter::centerPos);
    r.Method("Fix", &FixCenter::Fix);
    r.Method("CenterTop", &FixCenter::CenterTop);
    r.Method("CenterBottom", &FixCenter::CenterBottom);
}
