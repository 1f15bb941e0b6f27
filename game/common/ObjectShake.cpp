/*
 * Swings the object along world x for a set time. The Shake calls restart the timer and raise the
 * flag; Update writes the position and lowers the flag when the time is up.
 */
#include "game/common/ObjectShake.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

void ObjectShake::Update() {
    if (!shake) return;
    shakeTimer += eng::Time::deltaTime();
    // Read anew each frame, so y and z changes made elsewhere survive. The sine runs on the global
    // clock, so a shake can begin at any phase.
    pos = transform().position();
    // The x is replaced, not offset: the object swings about world x = 0.
    pos.x = amount * std::sin(eng::Time::time() * speed);
    transform().SetPosition(pos);
    if (shakeTimer >= time) shake = false;
}

void ObjectShake::Shake(float shakeTime) {
    time = shakeTime;
    shakeTimer = 0;
    shake = true;
}

void ObjectShake::Shake(float shakeTime, float shakeSpeed, float shakeAmount) {
    // These stay in force for later calls that give just a time.
    speed = shakeSpeed;
    amount = shakeAmount;
    Shake(shakeTime);
}

LL_REFLECT_NAMED(ObjectShake, "ObjectShake") {
    r.Base<eng::Component>();
    r.Field("speed", &ObjectShake::speed);
    r.Field("amount", &ObjectShake::amount);
    r.Field("time", &ObjectShake::time);
    r.Field("runOnEnable", &ObjectShake::runOnEnable);
    r.Field("shake", &ObjectShake::shake);
    r.Field("pos", &ObjectShake::pos);
    r.Field("shakeTimer", &ObjectShake::shakeTimer);
    r.Method("Shake", static_cast<void (ObjectShake::*)(float)>(&ObjectShake::Shake));
}
