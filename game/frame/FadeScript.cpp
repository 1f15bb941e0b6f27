/*
 * Blends a black image between clear and opaque over the configured time. Begin sets the two
 * colours and the pending action, FixedUpdate advances the blend, and Apply passes each step to
 * the image. The action runs after the last step, which is how BA::ReloadScene changes scene
 * behind a black screen.
 */
#include "game/frame/FadeScript.h"

#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "game/frame/BA.h"

namespace BaseAssets {
namespace {
float FadeTime() {
    // Before the settings are loaded, the default written in the settings type is used.
    return BA::Settings ? BA::Settings->otherSettings.fadeTime : SettingsData::OtherSettings{}.fadeTime;
}
}  // namespace

FadeScript* FadeScript::fadeScript() { return eng::StaticInstance<FadeScript>::Get(); }

void FadeScript::StartFade(bool fadeToBlack, std::function<void()> action) {
    if (FadeScript* f = fadeScript()) {
        f->Begin(fadeToBlack, std::move(action));
    } else if (action) {
        action();
    }
}

void FadeScript::Awake() {
    eng::StaticInstance<FadeScript>::Set(this);
    if (!image) image = GetComponent<eng::Image>();
}

void FadeScript::Start() { Begin(false, nullptr); }

void FadeScript::OnDestroy() { eng::StaticInstance<FadeScript>::Clear(this); }

// Replaces a running fade completely: its pending action is overwritten and does not run.
void FadeScript::Begin(bool fadeToBlack, std::function<void()> newAction) {
    colorFrom = eng::Color{0, 0, 0, fadeToBlack ? 0.0f : 1.0f};
    colorTo = eng::Color{0, 0, 0, fadeToBlack ? 1.0f : 0.0f};
    time = 0;
    animate = true;
    // Applied at once, so the start colour and the input block do not wait for the first tick.
    Apply(colorFrom, true);
    action = std::move(newAction);
}

void FadeScript::FixedUpdate() {
    if (!animate) return;
    time += eng::Time::deltaTime();
    const float fadeTime = FadeTime();
    // A fade time of 0 would divide by zero, so it counts as complete and ends on the first tick.
    // Otherwise 0.25 s into a 0.5 s fade gives half the alpha.
    Apply(eng::Color::Lerp(colorFrom, colorTo, fadeTime > 0 ? time / fadeTime : 1.0f), true);
    if (time >= fadeTime) {
        time = 0;
        animate = false;
        // Input is let through again at the end of either direction, even when the image stays
        // black.
        Apply(colorTo, false);
        if (action) {
            // Taken out of the field before it runs, because the action may begin another fade
            // with its own action, and clearing the field afterwards would wipe that one.
            auto run = std::move(action);
            action = nullptr;
            run();
        }
    }
}

void FadeScript::Apply(eng::Color color, bool blocksInput) {
    // The colour and blocking state are recorded even when there is no image to show them.
    shownColor = color;
    blocking = blocksInput;
    if (eng::Image* i = image.get()) {
        i->color = color;
        i->raycastTarget = blocksInput;
    }
}

}  // namespace BaseAssets

using BaseAssets::FadeScript;
LL_REFLECT_NAMED(FadeScript, "FadeScript") {
    r.Base<eng::Component>();
    r.Field("colorFrom", &FadeScript::colorFrom);
    r.Field("colorTo", &FadeScript::colorTo);
    r.Field("image", &FadeScript::image);
    r.Field("animate", &FadeScript::animate);
    r.Field("time", &FadeScript::time);
    r.Field("shownColor", &FadeScript::shownColor);
    r.Field("blocking", &FadeScript::blocking);
}
