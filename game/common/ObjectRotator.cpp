/*
 * Turns the object about its own axis each frame while a flag is up. Both Run forms restart the
 * angle count, and the one with an angle makes Update lower the flag once the count reaches the
 * limit.
 */
#include "game/common/ObjectRotator.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

void ObjectRotator::Run() {
    rotate = true;
    useAngle = false;
    totalAngle = 0;
}

void ObjectRotator::Run(float angle) {
    angleLimit = angle;
    rotate = true;
    useAngle = true;
    totalAngle = 0;
}

// Overwrites the flag, so a Run made before Start lasts only if runOnEnable is set.
void ObjectRotator::Start() { rotate = runOnEnable; }

void ObjectRotator::Update() {
    if (!rotate) return;
    const float dt = eng::Time::deltaTime();
    transform().Rotate(axis * (speed * dt), eng::Space::Self);
    // At speed 90 a limit of 180 takes about 2 seconds. A negative speed counts down and never
    // reaches a positive limit.
    totalAngle += speed * dt;
    // The last frame is not trimmed: a limited run may overshoot by one frame's turn.
    if (useAngle && totalAngle >= angleLimit) rotate = false;
}

LL_REFLECT_NAMED(ObjectRotator, "ObjectRotator") {
    r.Base<eng::Component>();
    r.Field("runOnEnable", &ObjectRotator::runOnEnable);
    r.Field("axis", &ObjectRotator::axis);
    r.Field("speed", &ObjectRotator::speed);
    r.Field("rotate", &ObjectRotator::rotate);
    r.Field("useAngle", &ObjectRotator::useAngle);
    r.Field("angleLimit", &ObjectRotator::angleLimit);
    r.Field("totalAngle", &ObjectRotator::totalAngle);
    r.Method("Run", static_cast<void (ObjectRotator::*)()>(&ObjectRotator::Run));
    r.Method("Stop", &ObjectRotator::Stop);
}
