/*
 * Drives a button from pointer events. A press and a release only set flags, and LateUpdate moves
 * the scale towards the pressed or the resting size until the button is back at rest. The action
 * itself goes through Act, called on press or on click depending on callOnHold, never on both.
 */
#include "game/frame/ButtonScript.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/Utils.h"
#include "game/frame/BA.h"
#include "game/common/SoundManager.h"

namespace BaseAssets {

void ButtonScript::SetUp() {
    auto paint = [&](const char* path, eng::Color c) {
        // Parts are found by path and a missing one is skipped, so a button may lack an outline or
        // a label.
        if (eng::Object* part = object().FindChild(path))
            if (auto* image = part->GetComponent<eng::Image>()) image->color = c;
    };
    paint("pivot/front", color);
    paint("pivot/back", Utils::AddHSVToRGB(color, 0, 0, -0.2f));
    paint("pivot/outline", outlineColor);
    if (eng::Object* label = object().FindChild("pivot/text"))
        if (auto* text = label->GetComponent<eng::Text>()) text->SetText(buttonText);
}

void ButtonScript::OnPointerDown(const eng::PointerEventData&) {
    // The resting scale is taken only at the first press after enabling. Taken at each press, it
    // could be read in mid-animation, and the button would end up smaller after quick taps.
    if (!firstDown) {
        currentScale = transform().localScale();
        firstDown = true;
    }
    startAnimate = true;
    animateUp = false;
    if (callOnHold) Act();
}

void ButtonScript::OnPointerUp(const eng::PointerEventData&) { animateUp = true; }

void ButtonScript::OnPointerClick(const eng::PointerEventData&) {
    if (!callOnHold) Act();
}

void ButtonScript::Act() {
    if (singleClick && _clickedOnce) return;
    // Set before onClick runs, so a handler that leads back here cannot fire a single-click button
    // twice. Disabling and enabling the button does not reset it.
    if (singleClick) _clickedOnce = true;
    SoundManager::Play(SoundManager::SoundEffect::Tap);
    onClick.Invoke();
    BA::PlayHaptic(BA::HapticTypes::LightImpact);
}

void ButtonScript::LateUpdate() {
    // Real time, so buttons still answer while the game is paused.
    if (!startAnimate) return;
    // The pressed size follows the resting one: a button resting at 2 shrinks to 1.75.
    const eng::Vec3 target = animateUp ? currentScale : currentScale * 0.875f;
    const eng::Vec3 scale =
        eng::Vec3::MoveTowards(transform().localScale(), target, 3 * eng::Time::unscaledDeltaTime());
    transform().SetLocalScale(scale);
    // Only a released button can finish; a held one stays in the animation at its pressed size.
    // The limit is a squared distance, so it means within 0.00001 of rest.
    if (animateUp && (scale - currentScale).SqrMagnitude() < 1e-10f) {
        startAnimate = false;
        animateUp = false;
    }
}

}  // namespace BaseAssets

using BaseAssets::ButtonScript;
LL_REFLECT_NAMED(ButtonScript, "ButtonScript") {
    r.Base<eng::Component>();
    r.Field("buttonText", &ButtonScript::buttonText);
    r.Field("color", &ButtonScript::color);
    r.Field("outlineColor", &ButtonScript::outlineColor);
    r.Field("singleClick", &ButtonScript::singleClick);
    r.Field("callOnHold", &ButtonScript::callOnHold);
    r.Field("onClick", &ButtonScript::onClick);
    r.Field("firstDown", &ButtonScript::firstDown);
    r.Field("startAnimate", &ButtonScript::startAnimate);
    r.Field("animateUp", &ButtonScript::animateUp);
    r.Field("currentScale", &ButtonScript::currentScale);
    r.Field("_clickedOnce", &ButtonScript::_clickedOnce);
}
