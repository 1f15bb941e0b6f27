/*
 * Plays short camera shakes by setting the noise gains of the virtual camera on the same object.
 * Shake loads a fixed pattern and restarts the timer, and Update counts the time and silences the
 * noise when it is up. Callers without a rig at hand go through ShakeCurrent, which does nothing
 * when no instance is set. The patterns are also registered for the static state dump, which needs
 * no rig because PatternOf reads constants only.
 */
#include "game/cameras/CameraShakeRig.h"

#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/rig/VirtualCamera.h"

using CameraShakeRigSlot = eng::StaticInstance<CameraShakeRig>;

CameraShakeRig* CameraShakeRig::Instance() { return CameraShakeRigSlot::Get(); }

CameraShakeRig::ShakePattern CameraShakeRig::PatternOf(ShakeTypes type) {
    switch (type) {
        case ShakeTypes::Soft:
            return softShakePattern;
        case ShakeTypes::Light:
            return lightShakePattern;
        case ShakeTypes::Medium:
            return mediumShakePattern;
        case ShakeTypes::Heavy:
            return heavyShakePattern;
        case ShakeTypes::Strong:
            return strongShakePattern;
    }
    return lightShakePattern;
}

namespace {
// The five patterns are fixed in code; the dump lists them with the rest of the static state.
const bool kPatternStatics = [] {
    eng::Statics::Register("CameraShakeRig", [] {
        nlohmann::json patterns = nlohmann::json::object();
        // The order must follow ShakeTypes, because the index is cast to it: 2 is listed as Medium
        // and gets the Time of 0.12.
        const char* names[] = {"Soft", "Light", "Medium", "Heavy", "Strong"};
        for (int i = 0; i < 5; ++i) {
            const CameraShakeRig::ShakePattern p = CameraShakeRig::PatternOf(CameraShakeRig::ShakeTypes(i));
            patterns[names[i]] = {{"Time", p.Time}, {"Frequency", p.Frequency}, {"Amplitude", p.Amplitude}};
        }
        return nlohmann::json{{"patterns", patterns}};
    });
    return true;
}();
}  // namespace

void CameraShakeRig::ShakeCurrent(ShakeTypes shakeType) {
    if (CameraShakeRig* rig = Instance()) rig->Shake(shakeType);
}

void CameraShakeRig::Awake() {
    CameraShakeRigSlot::Set(this);
    cam = GetComponent<eng::VirtualCamera>();
}

void CameraShakeRig::OnDestroy() { CameraShakeRigSlot::Clear(this); }

// A new shake replaces the running one instead of adding to it: Soft during Heavy drops the
// amplitude from 2.5 to 1 and starts a fresh 0.1 seconds. Without a virtual camera the timer and
// the counters still run.
void CameraShakeRig::Shake(ShakeTypes shakeType) {
    currentPattern = PatternOf(shakeType);
    stopTime = currentPattern.Time;
    if (eng::VirtualCamera* c = cam.get()) {
        c->noise.amplitudeGain = currentPattern.Amplitude;
        c->noise.frequencyGain = currentPattern.Frequency;
    }
    shakeTimer = 0;
    shake = true;
    ++shakeCount;
    lastShake = shakeType;
}

void CameraShakeRig::Update() {
    if (!shake) return;
    shakeTimer += eng::Time::deltaTime();
    // Until stopTime the amplitude stays at full strength. As Shake sets stopTime to the pattern's
    // Time, k is already 1 once this line is passed, and the noise ends in one step. Medium at
    // 0.05 seconds a frame reaches 0.05, 0.10 and 0.15, so it stops on the third frame.
    if (shakeTimer < stopTime) return;
    const float k = currentPattern.Time > 0 ? eng::Mathf::Clamp01(shakeTimer / currentPattern.Time) : 1.0f;
    const float amplitude = eng::Mathf::LerpUnclamped(currentPattern.Amplitude, 0, k);
    // The amplitude alone is reset; frequencyGain keeps the pattern's value until the next shake.
    if (eng::VirtualCamera* c = cam.get()) c->noise.amplitudeGain = amplitude;
    if (amplitude <= 0) shake = false;
}

LL_ENUM(CameraShakeRig::ShakeTypes, "CameraShakeRig.ShakeTypes", Soft, Light, Medium, Heavy, Strong)

LL_REFLECT_NAMED(CameraShakeRig::ShakePattern, "CameraShakeRig.ShakePattern") {
    r.Field("Time", &CameraShakeRig::ShakePattern::Time);
    r.Field("Frequency", &CameraShakeRig::ShakePattern::Frequency);
    r.Field("Amplitude", &CameraShakeRig::ShakePattern::Amplitude);
}

LL_REFLECT_NAMED(CameraShakeRig, "CameraShakeRig") {
    r.Base<eng::Component>();
    r.Field("cam", &CameraShakeRig::cam);
    r.Field("currentPattern", &CameraShakeRig::currentPattern);
    r.Field("shakeTimer", &CameraShakeRig::shakeTimer);
    r.Field("stopTime", &CameraShakeRig::stopTime);
    r.Field("shake", &CameraShakeRig::shake);
    r.Field("shakeCount", &CameraShakeRig::shakeCount);
    r.Field("lastShake", &CameraShakeRig::lastShake);
}
