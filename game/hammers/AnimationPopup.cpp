/*
 * Scales an object along a curve, forwards on activation or in either direction through
 * StartPopup. Both entry points set t and the direction, and LateUpdate moves t until it passes
 * the end of the curve. Each scale is computed from currentScale, so Awake must read that before
 * the first Apply shrinks the object.
 */
#include "game/hammers/AnimationPopup.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

void AnimationPopup::Awake() {
    tr = &transform();
    currentScale = transform().localScale();
}

// Replaces scaleCurve on each start unless ownCurve is set, which keeps the configured keys.
void AnimationPopup::BuildCurve() {
    if (ownCurve) return;
    scaleCurve = eng::AnimationCurve{};
    scaleCurve.AddKey(0, 0);
    scaleCurve.AddKey(0.5f, 1.1f);
    scaleCurve.AddKey(1, 1);
}

float AnimationPopup::LastKeyTime() const { return scaleCurve.keys.empty() ? 0.0f : scaleCurve.keys.back().time; }

void AnimationPopup::Apply() { transform().SetLocalScale(currentScale * scaleCurve.Evaluate(t)); }

void AnimationPopup::OnEnable() {
    BuildCurve();
    reverse = false;
    t = 0;
    startAnimation = true;
    Apply();
}

void AnimationPopup::StartPopup(bool reversed) {
    BuildCurve();
    reverse = reversed;
    t = reversed ? LastKeyTime() : 0.0f;
    startAnimation = true;
    Apply();
}

void AnimationPopup::LateUpdate() {
    if (!startAnimation) return;
    // Four curve units per second: the built-in curve, one unit long, plays in a quarter of a
    // second.
    t += eng::Time::deltaTime() * 4 * (reverse ? -1.0f : 1.0f);
    Apply();
    if (!reverse && t >= LastKeyTime()) startAnimation = false;
    if (reverse && t <= 0) startAnimation = false;
}

LL_REFLECT_NAMED(AnimationPopup, "AnimationPopup") {
    r.Base<eng::Component>();
    r.Field("tr", &AnimationPopup::tr);
    r.Field("reverse", &AnimationPopup::reverse);
    r.Field("currentScale", &AnimationPopup::currentScale);
    r.Field("startAnimation", &AnimationPopup::startAnimation);
    r.Field("t", &AnimationPopup::t);
    r.Field("ownCurve", &AnimationPopup::ownCurve);
    r.Field("scaleCurve", &AnimationPopup::scaleCurve);
}
