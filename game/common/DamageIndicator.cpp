/*
 * Builds a pool of label copies under its own object in Start, then has each Show call start the
 * next label with the text, the colour found for the requested type and the component's curves,
 * speed and spread. Callers reach the instance through scr(), which Awake fills; until Start has
 * built the pool, Show displays nothing. A second component shows a test number on a timer, and
 * the blocks at the end register the fields of both by name.
 */
#include "game/common/DamageIndicator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticInstance.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/common/DamageTextScript.h"

using DamageIndicatorSlot = eng::StaticInstance<DamageIndicator>;

DamageIndicator* DamageIndicator::scr() { return DamageIndicatorSlot::Get(); }

// Overwrites n with the enum name of the entry's colour type; a value with no known name leaves n
// as it was.
void DamageIndicator::OnValidate() {
    const eng::EnumDesc* names = eng::Reflection::FindEnum(typeid(ColorType));
    for (auto& entry : colors)
        if (const std::string* name = names ? names->NameOf(int64_t(entry.colorType)) : nullptr) entry.n = *name;
}

void DamageIndicator::Awake() {
    // Only an instance in the same scene counts as a duplicate; one from another scene gives up
    // the slot to this one.
    if (DamageIndicator* other = DamageIndicatorSlot::Get();
        other && other != this && other->object().scene() == object().scene()) {
        const eng::Scene* scene = object().scene();
        const std::string file = !scene ? "the scene" : !scene->path.empty() ? scene->path : scene->name;
        throw eng::ContentError(file, object().Path(),
                                "one DamageIndicator in a scene, which every floating number goes to (\"" +
                                    other->object().Path() + "\" already has one; give it the colours of both)");
    }
    DamageIndicatorSlot::Set(this);
}

void DamageIndicator::OnDestroy() { DamageIndicatorSlot::Clear(this); }

void DamageIndicator::Start() {
    damageTexts.clear();
    if (!prefText) {
        eng::Log::Warning("DamageIndicator has no label template");
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        eng::Object* label = eng::Instantiate(prefText->root(), &transform());
        DamageTextScript* script = label->GetComponent<DamageTextScript>();
        if (!script) {
            eng::Log::Warning("The DamageIndicator label template has no DamageTextScript");
            // The copies share one template, so a missing script shows on the first of them and
            // the pool stays empty.
            eng::Destroy(label);
            return;
        }
        script->Init();
        label->SetActive(false);
        damageTexts.emplace_back(script);
    }
}

std::optional<eng::Color> DamageIndicator::ColorOf(ColorType color) const {
    for (const auto& entry : colors)
        if (entry.colorType == color) return entry.color;
    return std::nullopt;
}

void DamageIndicator::Show(eng::Vec3 position, const std::string& txt, ColorType color) {
    // An empty pool (no template, or a count of 0) shows nothing rather than dividing by zero.
    if (damageTexts.empty()) return;
    // Looked up before a label is taken, so a call with an unknown colour does not use up a turn.
    const std::optional<eng::Color> shown = ColorOf(color);
    if (!shown) {
        eng::Log::Error("DamageIndicator \"" + object().Path() + "\" has no colour " + eng::EnumName(color) +
                        " for \"" + txt + "\": add an entry for it to its colors");
        return;
    }
    // With 10 labels, index 9 picks the last and index 10 starts again at label 0. The turn passes
    // on even when the handle is null, so one lost label does not block the rest.
    DamageTextScript* label = damageTexts[size_t(index) % damageTexts.size()].get();
    if (label) label->StartShow(position, txt, *shown, moveCurve, scaleCurve, speed, spread);
    index += 1;
}

void DamageIndicatorExample::Update() {
    t += eng::Time::deltaTime();
    if (t < seconds) return;
    // Starts again from zero and drops the overshoot: with seconds at 1 and frames of 0.3, it
    // fires every 1.2. Resetting before the lookup makes a missing indicator wait a full interval
    // too.
    t = 0;
    DamageIndicator* indicator = DamageIndicator::scr();
    if (!indicator) return;
    if (world) {
        indicator->Show(transform().position(), "10", DamageIndicator::ColorType::Red);
    } else if (eng::Camera* cam = eng::Camera::main()) {
        indicator->Show(cam->WorldToScreenPoint(transform().position()), "10", DamageIndicator::ColorType::Green);
    }
}

LL_REFLECT_NAMED(DamageIndicator::ColorClass, "DamageIndicator.ColorClass") {
    r.Field("n", &DamageIndicator::ColorClass::n);
    r.Field("colorType", &DamageIndicator::ColorClass::colorType);
    r.Field("color", &DamageIndicator::ColorClass::color);
}

LL_REFLECT_NAMED(DamageIndicator, "DamageIndicator") {
    r.Base<eng::Component>();
    r.Field("count", &DamageIndicator::count);
    r.Field("prefText", &DamageIndicator::prefText);
    r.Field("speed", &DamageIndicator::speed);
    r.Field("spread", &DamageIndicator::spread);
    r.Field("moveCurve", &DamageIndicator::moveCurve);
    r.Field("scaleCurve", &DamageIndicator::scaleCurve);
    r.Field("damageTexts", &DamageIndicator::damageTexts);
    r.Field("index", &DamageIndicator::index);
    r.Field("colors", &DamageIndicator::colors);
}

LL_REFLECT_NAMED(DamageIndicatorExample, "DamageIndicatorExample") {
    r.Base<eng::Component>();
    r.Field("world", &DamageIndicatorExample::world);
    r.Field("seconds", &DamageIndicatorExample::seconds);
    r.Field("t", &DamageIndicatorExample::t);
}

LL_ENUM(DamageIndicator::ColorType, "DamageIndicator.ColorType", White, Red, Orange, Yellow, Green, Blue, Purple)
