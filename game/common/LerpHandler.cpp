/*
 * Feeds interpolated floats or vectors to callbacks over a number of frames, through one shared
 * component that is registered in Awake and cleared in OnDestroy. Each StartLerp overload starts
 * its own routine with its own progress, so several lerps can run side by side without sharing
 * state.
 */
#include "game/common/LerpHandler.h"

#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

LerpHandler* LerpHandler::Instance() { return eng::StaticInstance<LerpHandler>::Get(); }

void LerpHandler::Awake() { eng::StaticInstance<LerpHandler>::Set(this); }

void LerpHandler::OnDestroy() { eng::StaticInstance<LerpHandler>::Clear(this); }

void LerpHandler::StartLerp(float start, float end, float speed, std::function<void(float)> onValueChange) {
    StartRoutine(LerpFloat(start, end, speed, std::move(onValueChange), nullptr));
}

void LerpHandler::StartLerp(float start, float end, float speed, std::function<void(float)> onValueChange,
                            std::function<void()> onValueEnd) {
    StartRoutine(LerpFloat(start, end, speed, std::move(onValueChange), std::move(onValueEnd)));
}

void LerpHandler::StartLerp(eng::Vec3 start, eng::Vec3 end, float speed, std::function<void(eng::Vec3)> onValueChange) {
    StartRoutine(LerpVector(start, end, speed, std::move(onValueChange)));
}

// Speed is the fraction covered per second, so it must be positive: at zero, t never reaches 1 and
// the start value repeats. From 0 to 10 at speed 2 with frames of 0.125 s, t grows by 0.25 and the
// callback gets 0, 2.5, 5 and 7.5.
eng::Routine LerpHandler::LerpFloat(float start, float end, float speed, std::function<void(float)> onValueChange,
                                    std::function<void()> onValueEnd) {
    float t = 0;
    while (t < 1) {
        if (onValueChange) onValueChange(start + (end - start) * eng::Mathf::Clamp01(t));
        t += eng::Time::deltaTime() * speed;
        co_await eng::NextFrame{};
    }
    // Reached one frame after the last value was delivered.
    if (onValueEnd) onValueEnd();
}

eng::Routine LerpHandler::LerpVector(eng::Vec3 start, eng::Vec3 end, float speed,
                                     std::function<void(eng::Vec3)> onValueChange) {
    float t = 0;
    while (t < 1) {
        if (onValueChange) onValueChange(start + (end - start) * eng::Mathf::Clamp01(t));
        t += eng::Time::deltaTime() * speed;
        co_await eng::NextFrame{};
    }
}

LL_REFLECT_NAMED(LerpHandler, "LerpHandler") { r.Base<eng::Component>(); }
