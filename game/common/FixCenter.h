#pragma once
// Authoring aid: moves an object so its renderer's bounds sit at the origin, or with their top or
// bottom at centerPos. Run by hand while a scene is built; nothing calls it at run time.
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vec3.h"

class FixCenter : public eng::Component {
public:
    // Where CenterTop/CenterBottom put the bounds, in the parent's local space.
    eng::Vec3 centerPos{};

    void Fix();
    void CenterTop();
    void CenterBottom();

private:
    // Zeroes the local position and measures the renderer's world bounds there; false (and a log
    // line) without a renderer. offset is the parent's local position.
    bool Measure(eng::Vec3& offset, eng::Bounds& bounds);
    void Place(eng::Vec3 target, float yShift);
};
