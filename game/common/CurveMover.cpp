/*
 * Moves one transform along a quadratic arc by advancing a timer from 0 to 1 and asking
 * CurveManager for the position. One StartCurve form fixes the end and control point up front; the
 * other stores a target and an offset, from which Update derives them each frame while following.
 * The curve flag gates Update and refuses a new start, so a running arc must arrive or be stopped
 * before another is accepted.
 */
#include "game/common/CurveMover.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/common/CurveManager.h"

using eng::Vec3;

void CurveMover::StartCurve(eng::Transform* t, Vec3 start, float height, Vec3 end, float speed, bool constantSpeed,
                            bool local, EndCallback callback) {
    if (curve) return;
    tr = t;
    timer = 0;
    curveStart = start;
    curveEnd = end;
    // With both ends at height 0 and a height of 4, the control point lies at 4 but the arc itself
    // peaks at 2.
    curveMid = (start + end) * 0.5f + Vec3::up * height;
    onEnd = std::move(callback);
    curveSpeed = speed;
    curveConstant = constantSpeed;
    curveLocal = local;
    curveFollow = false;
    curve = true;
    distance = (start - end).Magnitude() / 10.0f;
    isMoving = true;
}

void CurveMover::StartCurve(bool follow, eng::Transform* t, Vec3 start, float height, eng::Transform* target,
                            Vec3 offset, float speed, bool constantSpeed, bool local, EndCallback callback) {
    if (curve) return;
    timer = 0;
    tr = t;
    curveTarget = target;
    onEnd = std::move(callback);
    curveHeight = height;
    curveSpeed = speed;
    curveConstant = constantSpeed;
    curveLocal = local;
    curveStart = start;
    curveOffset = offset;
    curveFollow = follow;
    curve = true;
    isMoving = true;
}

void CurveMover::StopCurve() {
    curve = false;
    isMoving = false;
}

void CurveMover::Update() {
    if (!curve) return;
    // If the target disappears in mid-flight, the last computed end and control point stay in use
    // and the arc still finishes.
    if (curveFollow && curveTarget) {
        curveEnd = (curveLocal ? curveTarget->localPosition() : curveTarget->position()) + curveOffset;
        curveMid = (curveStart + curveEnd) * 0.5f + Vec3::up * curveHeight;
        distance = (curveStart - curveEnd).Magnitude() / 10.0f;
    }
    // Constant speed divides by a tenth of the chord length: a chord of 20 gives 2, so a
    // curveSpeed of 1 takes two seconds. Otherwise the flight lasts 1 / curveSpeed seconds
    // whatever the distance.
    const float d = curveConstant ? distance : 1.0f;
    timer += eng::Time::deltaTime() * curveSpeed / d;
    // Curve clamps the timer, so a last frame that overshoots 1 still lands exactly on the end
    // point.
    pos = CurveManager::Curve(curveStart, curveMid, curveEnd, timer);
    if (eng::Transform* t = tr.get()) {
        if (curveLocal)
            t->SetLocalPosition(pos);
        else
            t->SetPosition(pos);
    }
    if (timer >= 1) {
        // Both flags are cleared before the callback runs, because a StartCurve made from inside
        // it would otherwise be ignored.
        isMoving = false;
        curve = false;
        if (onEnd) {
            auto callback = onEnd;  // it may start a new curve that replaces onEnd
            callback(&object());
        }
    }
}

LL_REFLECT_NAMED(CurveMover, "CurveMover") {
    r.Base<eng::Component>();
    r.Field("IsMoving", &CurveMover::isMoving);
    r.Field("timer", &CurveMover::timer);
    r.Field("curveStart", &CurveMover::curveStart);
    r.Field("curveMid", &CurveMover::curveMid);
    r.Field("curveEnd", &CurveMover::curveEnd);
    r.Field("curveSpeed", &CurveMover::curveSpeed);
    r.Field("curveConstant", &CurveMover::curveConstant);
    r.Field("curveLocal", &CurveMover::curveLocal);
    r.Field("curve", &CurveMover::curve);
    r.Field("distance", &CurveMover::distance);
    r.Field("curveFollow", &CurveMover::curveFollow);
    r.Field("curveOffset", &CurveMover::curveOffset);
    r.Field("curveHeight", &CurveMover::curveHeight);
    r.Field("pos", &CurveMover::pos);
}
