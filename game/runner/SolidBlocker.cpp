#include "game/runner/SolidBlocker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Colliders.h"
#include "game/runner/SlideMovement.h"

using eng::Vec3;

namespace {
constexpr float kClearance = 0.001f;  // how far outside a solid the character is left
constexpr float kTeleport = 3;        // a move this long is a jump: no path to follow
constexpr int kPasses = 3;

// A solid's footprint grown by the character's radius: the character's centre may not enter it.
struct Footprint {
    float minX, maxX, minZ, maxZ, centreX, centreZ;
    bool Holds(float x, float z) const {
        return x > minX + kClearance * 0.5f && x < maxX - kClearance * 0.5f && z > minZ + kClearance * 0.5f &&
               z < maxZ - kClearance * 0.5f;
    }
};
}  // namespace

void SolidBlocker::Start() {
    if (!body) body = GetComponent<eng::CapsuleCollider>();
    if (!movement) movement = GetComponent<SlideMovement>();
    Gather();
}

void SolidBlocker::Gather() {
    candidates.clear();
    for (eng::Collider* c : eng::FindObjectsOfType<eng::Collider>(true))
        if (((solidLayers >> (c->object().layer & 31)) & 1) && !c->isTrigger) candidates.emplace_back(c);
}

float SolidBlocker::Radius() const {
    const eng::CapsuleCollider* c = body.get();
    return c ? c->radius : 0.4f;
}

float SolidBlocker::Height() const {
    const eng::CapsuleCollider* c = body.get();
    return c ? c->height : 1.8f;
}

Vec3 SolidBlocker::Center() const {
    const eng::CapsuleCollider* c = body.get();
    return c ? c->center : Vec3{0, Height() / 2, 0};
}

Vec3 SolidBlocker::Resolve(Vec3 from, Vec3 to, float dt) {
    const float r = Radius();
    const float h = Height();
    const Vec3 centre = Center();
    // The solids near the move. Their boxes are read as they stand: a physics query would bring the
    // whole world up to date first, every frame, for a handful of boxes that never move.
    std::vector<Footprint> solids;
    const float reach = r + 0.05f + sideStepSpeed * dt;
    const Vec3 lo = Vec3::Min(from, to) - Vec3{reach, 0, reach}, hi = Vec3::Max(from, to) + Vec3{reach, 0, reach};
    for (const auto& handle : candidates) {
        const eng::Collider* c = handle.get();
        if (!c || c->isTrigger || !c->enabled() || !c->object().activeInHierarchy()) continue;
        const eng::Bounds bounds = c->bounds();
        const Vec3 mn = bounds.Min(), mx = bounds.Max();
        if (mx.x <= lo.x || mn.x >= hi.x || mx.z <= lo.z || mn.z >= hi.z) continue;
        // Only what stands at the character's height: its feet to its head where it ends up.
        if (mx.y <= to.y + centre.y - h / 2 || mn.y >= to.y + centre.y + h / 2) continue;
        solids.push_back({mn.x - r, mx.x + r, mn.z - r, mx.z + r, bounds.center.x, bounds.center.z});
    }
    if (solids.empty()) return to;
    float left = -1e9f, right = 1e9f;
    if (const SlideMovement* m = movement.get()) left = m->sideLimits.x, right = m->sideLimits.y;
    const auto roomAt = [&](float x) { return x >= left - kClearance && x <= right + kClearance; };
    const auto within = [](float v, float lo, float hi) {
        return v > lo + kClearance * 0.5f && v < hi - kClearance * 0.5f;
    };

    Vec3 p = to;
    if (placed && (to - from).Magnitude() < kTeleport) {
        // Sideways first, then along the road: a solid stops the move on the axis that runs into it,
        // at the face it comes to, however far the move would have gone (a knock-back's path).
        p = {to.x, to.y, from.z};
        for (const Footprint& f : solids) {
            if (!within(p.z, f.minZ, f.maxZ) || std::min(from.x, p.x) >= f.maxX || std::max(from.x, p.x) <= f.minX)
                continue;
            p.x = from.x <= f.centreX ? std::min(p.x, f.minX - kClearance) : std::max(p.x, f.maxX + kClearance);
        }
        p.z = to.z;
        for (const Footprint& f : solids) {
            if (!within(p.x, f.minX, f.maxX) || std::min(from.z, p.z) >= f.maxZ || std::max(from.z, p.z) <= f.minZ)
                continue;
            const bool ahead = from.z <= f.centreZ;
            p.z = ahead ? std::min(p.z, f.minZ - kClearance) : std::max(p.z, f.maxZ + kClearance);
            if (!ahead || to.z <= from.z) continue;
            // A run straight into a solid is turned round its nearer edge, unless the road ends there.
            const float outLeft = f.minX - kClearance, outRight = f.maxX + kClearance;
            bool goLeft = p.x - outLeft < outRight - p.x;
            if (goLeft && !roomAt(outLeft))
                goLeft = false;
            else if (!goLeft && !roomAt(outRight))
                goLeft = true;
            const float exit = goLeft ? outLeft : outRight;
            const float step = sideStepSpeed * dt;
            p.x = std::fabs(exit - p.x) <= step ? exit : p.x + (exit > p.x ? step : -step);
        }
    }
    // Whatever still overlaps (a jump, a start inside, two solids at once) leaves by the shortest way.
    for (int pass = 0; pass < kPasses; ++pass) {
        bool moved = false;
        for (const Footprint& f : solids) {
            if (!f.Holds(p.x, p.z)) continue;
            struct Way {
                float dx, dz;
            };
            const Way ways[] = {{f.minX - kClearance - p.x, 0},
                                {f.maxX + kClearance - p.x, 0},
                                {0, f.minZ - kClearance - p.z},
                                {0, f.maxZ + kClearance - p.z}};
            const Way* best = nullptr;
            for (const Way& w : ways) {
                if (w.dx != 0 && !roomAt(p.x + w.dx)) continue;
                if (!best || std::fabs(w.dx) + std::fabs(w.dz) < std::fabs(best->dx) + std::fabs(best->dz)) best = &w;
            }
            if (!best) continue;
            p.x += best->dx;
            p.z += best->dz;
            moved = true;
        }
        if (!moved) break;
    }
    return p;
}

void SolidBlocker::LateUpdate() {
    eng::Transform& t = transform();
    const Vec3 at = t.position();
    const Vec3 p = Resolve(placed ? lastPosition : at, at, eng::Time::deltaTime());
    blockedFrames = (p - at).SqrMagnitude() > 1e-10f ? blockedFrames + 1 : 0;
    if (blockedFrames) t.SetPosition(p);
    lastPosition = p;
    placed = true;
}

LL_REFLECT_NAMED(SolidBlocker, "SolidBlocker") {
    r.Base<eng::Component>();
    r.Field("solidLayers", &SolidBlocker::solidLayers);
    r.Field("sideStepSpeed", &SolidBlocker::sideStepSpeed);
    r.Field("body", &SolidBlocker::body);
    r.Field("movement", &SolidBlocker::movement);
    r.Field("lastPosition", &SolidBlocker::lastPosition);
    r.Field("placed", &SolidBlocker::placed);
    r.Field("blockedFrames", &SolidBlocker::blockedFrames);
    r.Field("candidates", &SolidBlocker::candidates);
}
