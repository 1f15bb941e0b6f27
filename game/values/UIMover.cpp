/*
 * Moves one icon from start to end through a random middle point and reports its arrival.
 * StartMove settles any flight still under way, sets up the new path and shows the icon; Move,
 * called once per frame from outside, advances it and hides it at the end. Init has to come first,
 * or there is no image to tint.
 */
#include "game/values/UIMover.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "game/common/CurveManager.h"

using eng::Vec3;

void UIMover::Init() {
    tr = &transform();
    img = GetComponent<eng::Image>();
}

void UIMover::StartMove(Vec3 from, Vec3 to, float time, std::shared_ptr<eng::Sprite> icon,
                        std::function<void()> reached) {
    // A mover still flying is taken for a new flight when the pool runs short: its old flight
    // lands now, so the earning it carries is paid and never lost.
    if (active && onReached) {
        // The callback is moved out and the state cleared before the call, so a callback that
        // reaches this mover again finds it idle.
        auto landed = std::move(onReached);
        onReached = nullptr;
        active = false;
        landed();
    }
    if (eng::Image* i = img.get()) {
        i->SetSprite(std::move(icon));
        i->color = colorOverTime.Evaluate(0);
    }
    transform().SetLocalPosition(from);
    t = 0;
    start = from;
    end = to;
    duration = time;
    onReached = std::move(reached);
    const Vec3 d = end - start;
    // When start and end coincide there is no direction to normalise, so the bend is zero.
    const Vec3 n = d.SqrMagnitude() > 0 ? d.Normalized() : Vec3{0, 0, 0};
    eng::Random& random = eng::Random::Global();
    const float f = random.Range(0.0f, 0.5f);
    const float s = random.Range(-r, r);
    // The bend starts somewhere in the first half of the way: for a 100 pixel flight, f = 0.25 and
    // s = 200 put it 25 pixels along and 200 to the side.
    mid = start + d * f + Vec3::Cross(n, Vec3::forward) * s;
    active = true;
    object().SetActive(true);
}

void UIMover::Move() {
    if (!active) return;
    t += eng::Time::unscaledDeltaTime() / duration;
    const float p = eng::Mathf::Clamp01(speedCurve.Evaluate(t));
    transform().SetPosition(CurveManager::Curve(start, mid, end, p));
    if (eng::Image* i = img.get()) i->color = colorOverTime.Evaluate(t);
    // The end depends on elapsed time, not on the speed curve's value, so the curve's shape cannot
    // change the flight's length.
    if (t >= 1) {
        active = false;
        object().SetActive(false);
        if (onReached) {
            auto reached = std::move(onReached);
            onReached = nullptr;
            reached();
        }
    }
}

LL_REFLECT_NAMED(UIMover, "UIMover") {
    r.Base<eng::Component>();
    r.Field("speedCurve", &UIMover::speedCurve);
    r.Field("colorOverTime", &UIMover::colorOverTime);
    r.Field("active", &UIMover::active);
    r.Field("start", &UIMover::start);
    r.Field("end", &UIMover::end);
    r.Field("mid", &UIMover::mid);
    r.Field("duration", &UIMover::duration);
    r.Field("r", &UIMover::r);
    r.Field("t", &UIMover::t);
}
