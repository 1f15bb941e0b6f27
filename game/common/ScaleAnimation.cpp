#include "game/common/ScaleAnimation.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

void ScaleAnimation::Start() {
    tr = &transform();
    if (runOnEnable) Run();
}

void ScaleAnimation::OnDisable() {
    // The routine dies with the disable; without this a pooled object that was hidden mid-run
    // would refuse every later run.
    animating = false;
}

void ScaleAnimation::Run() {
    if (animating) return;
    // Cleared before the start, so that a run that ends at once never calls an earlier callback.
    onFinish = nullptr;
    StartRoutine(ScaleRoutine());
}

void ScaleAnimation::Run(std::function<void()> callback) {
    if (animating) return;
    // Stored before the start, so that a curve of zero length still reports its end.
    onFinish = std::move(callback);
    StartRoutine(ScaleRoutine());
}

void ScaleAnimation::Run(const eng::AnimationCurve& curve, std::function<void()> callback) {
    if (animating) return;
    scaleCurve = curve;
    onFinish = std::move(callback);
    StartRoutine(ScaleRoutine());
}

eng::Routine ScaleAnimation::ScaleRoutine() {
    animating = true;
    if (!tr) tr = &transform();
    float t = 0;
    startScale_ = transform().localScale();
    const float length = scaleCurve.EndTime();
    while (t < length) {
        t += eng::Time::deltaTime();
        transform().SetLocalScale(startScale_ * scaleCurve.Evaluate(t));
        co_await eng::NextFrame{};
    }
    if (onFinish) {
        auto callback = onFinish;  // it may start another run that replaces onFinish
        callback();
    }
    onFinishEvent.Invoke();
    animating = false;
}

LL_REFLECT_NAMED(ScaleAnimation, "ScaleAnimation") {
    r.Base<eng::Component>();
    r.Field("runOnEnable", &ScaleAnimation::runOnEnable);
    r.Field("scaleCurve", &ScaleAnimation::scaleCurve);
    r.Field("tr", &ScaleAnimation::tr);
    r.Field("onFinishEvent", &ScaleAnimation::onFinishEvent);
    r.Field("animating", &ScaleAnimation::animating);
    r.Method("Run", static_cast<void (ScaleAnimation::*)()>(&ScaleAnimation::Run));
}
