/*
 * Waits, optionally shrinks the object, then deactivates it, all in one coroutine begun by Start
 * or by a Run overload. For the shrink, the object's own body is made kinematic and its animation
 * is disabled; Restore reverses both when the run ends or a disable cuts the shrink short. The
 * running flag drops further requests, and finishing_ lets OnDisable tell the run's own
 * deactivation from one that comes from elsewhere.
 */
#include "game/common/DisappearAfter.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

void DisappearAfter::Start() {
    // The handles are filled before the run begins, because the shrink reaches the body and the
    // animation only through them. An object without either simply skips that step.
    tr = &transform();
    rb = GetComponent<eng::Rigidbody>();
    anim = GetComponent<eng::Animation>();
    if (runOnEnable) Run(delay, shrinkTime, childsHasRigidbody);
}

void DisappearAfter::OnDisable() {
    // The routine ends with the disable: an object hidden by something else before its run ended
    // must be able to run again when it is reused, with its body and animation as they were.
    if (!running || finishing_) return;
    running = false;
    if (shrinking_) Restore();
}

void DisappearAfter::Run(float delaySeconds) { Run(delaySeconds, 0, false); }

void DisappearAfter::Run(float delaySeconds, float shrinkSeconds) { Run(delaySeconds, shrinkSeconds, false); }

void DisappearAfter::Run(float delaySeconds, float shrinkSeconds, bool childBodies) {
    if (running) return;
    running = true;
    StartRoutine(Disappear(delaySeconds, shrinkSeconds, childBodies));
}

eng::Routine DisappearAfter::Disappear(float delaySeconds, float shrinkSeconds, bool childBodies) {
    co_await eng::WaitSeconds{delaySeconds};
    // A shrink time of 0 or less skips the scaling and goes on to the deactivation right after the
    // delay.
    if (shrinkSeconds > 0) {
        t = shrinkSeconds;
        e = 0;
        // Read after the delay, so a scale changed during the wait is the one that shrinks.
        startScale = transform().localScale();
        shrinking_ = true;
        if (eng::Rigidbody* own = rb.get()) own->isKinematic = true;
        if (eng::Animation* a = anim.get()) a->SetEnabled(false);
        if (childBodies)
            for (eng::Rigidbody* body : object().GetComponentsInChildren<eng::Rigidbody>()) body->isKinematic = false;
        while (t > e) {
            // With t = 0.25 and e = 0.1 the factor is 0.6. The loop ends as soon as e reaches t,
            // so the last scale written is still a little above zero and the deactivation hides
            // the rest.
            transform().SetLocalScale(startScale * (1 - std::clamp(e / t, 0.0f, 1.0f)));
            e += eng::Time::deltaTime();
            co_await eng::NextFrame{};
        }
    }
    // The flag spans the deactivation so that an OnDisable raised by it returns early, leaving the
    // reset of running and the call to Restore to the lines below.
    finishing_ = true;
    object().SetActive(false);
    finishing_ = false;
    running = false;
    Restore();
}

void DisappearAfter::Restore() {
    shrinking_ = false;
    if (eng::Rigidbody* own = rb.get()) own->isKinematic = false;
    if (eng::Animation* a = anim.get()) a->SetEnabled(true);
}

LL_REFLECT_NAMED(DisappearAfter, "DisappearAfter") {
    r.Base<eng::Component>();
    r.Field("runOnEnable", &DisappearAfter::runOnEnable);
    r.Field("delay", &DisappearAfter::delay);
    r.Field("childsHasRigidbody", &DisappearAfter::childsHasRigidbody);
    r.Field("shrinkTime", &DisappearAfter::shrinkTime);
    r.Field("running", &DisappearAfter::running);
    r.Field("tr", &DisappearAfter::tr);
    r.Field("rb", &DisappearAfter::rb);
    r.Field("anim", &DisappearAfter::anim);
    r.Field("t", &DisappearAfter::t);
    r.Field("e", &DisappearAfter::e);
    r.Field("startScale", &DisappearAfter::startScale);
    r.Method("Run", static_cast<void (DisappearAfter::*)(float)>(&DisappearAfter::Run));
}
