/*
 * Draws HammerManager's year and hammers as an icon, a fill bar and a text. Each display finds its
 * own widget in Start, subscribes to OnYearChange through a handle, and then redraws from the
 * manager's current state, so no year is cached here. Without a manager or a widget, an update
 * does nothing.
 */
#include "game/hammers/HammerDisplays.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/SingleInstance.h"
#include "game/hammers/Hammer.h"
#include "game/hammers/HammerManager.h"

void HammerIcon::Start() {
    icon = GetComponent<eng::Image>();
    if (HammerManager* m = HammerManager::Instance()) {
        eng::Handle<HammerIcon> self(this);
        m->OnYearChange.Add([self] {
            if (HammerIcon* d = self.get()) d->UpdateIcon();
        });
    }
    UpdateIcon();
}

// With no next hammer the image is hidden for both icon types, so a Current icon disappears at the
// last hammer as well.
void HammerIcon::UpdateIcon() {
    HammerManager* m = HammerManager::Instance();
    eng::Image* image = icon.get();
    if (!m || !image) return;
    Hammer* next = m->NextHammer();
    if (!next) {
        image->SetEnabled(false);
        return;
    }
    // Shown again when the year falls back below the last hammer.
    image->SetEnabled(true);
    Hammer* shown = iconType == IconType::Next ? next : m->CurrentHammer();
    if (shown) image->sprite = shown->Icon();
}

// With a current hammer of 1900 and a next one of 2000, the year 1925 gives 25 / 100 = 0.25. A
// year before the current hammer's own clamps to 0, and a missing current or next hammer counts as
// full.
float YearFill::FillOf(const HammerManager& m) {
    const Hammer* current = m.CurrentHammer();
    const Hammer* next = m.NextHammer();
    if (!next || !current) return 1;
    const int gap = next->ActivationYear() - current->ActivationYear();
    // Two hammers of one year (or a list out of order) leave no span to fill: the next is reached.
    if (gap <= 0) return 1;
    return std::clamp(float(m.year - current->ActivationYear()) / float(gap), 0.0f, 1.0f);
}

void YearFill::Start() {
    fill = GetComponent<eng::Image>();
    StartRoutine(SubscribeNextFrame());
}

// Despite the name, the subscription comes before the wait, so changes raised meanwhile are not
// missed. Only the unprompted first update is put off a frame, when values set by other
// components' Start calls in this frame are in place.
eng::Routine YearFill::SubscribeNextFrame() {
    if (HammerManager* m = HammerManager::Instance()) {
        eng::Handle<YearFill> self(this);
        m->OnYearChange.Add([self] {
            if (YearFill* d = self.get()) d->UpdateFill();
        });
    }
    co_await eng::NextFrame{};
    UpdateFill();
}

void YearFill::UpdateFill() {
    HammerManager* m = HammerManager::Instance();
    if (eng::Image* image = fill.get(); m && image) image->fillAmount = FillOf(*m);
}

void YearText::Start() {
    textMesh = GetComponent<eng::Text>();
    StartRoutine(SubscribeNextFrame());
}

// Same order as in YearFill: subscribe, wait a frame, then draw once even if the year never
// changes.
eng::Routine YearText::SubscribeNextFrame() {
    if (HammerManager* m = HammerManager::Instance()) {
        eng::Handle<YearText> self(this);
        m->OnYearChange.Add([self] {
            if (YearText* d = self.get()) d->UpdateText();
        });
    }
    co_await eng::NextFrame{};
    UpdateText();
}

void YearText::UpdateText() {
    HammerManager* m = HammerManager::Instance();
    eng::Text* text = textMesh.get();
    if (!m || !text) return;
    const std::string number = std::to_string(m->year);
    // The addition is joined without a space: with "Y" and 1950 the text is "1950Y" when addToEnd
    // is set and "Y1950" otherwise.
    text->text = addToEnd ? number + addition : addition + number;
}

using YearUIInstance = SingleInstance<YearUI>;
YearUI* YearUI::Instance() { return YearUIInstance::Get(); }
// Registered from Awake until OnDestroy, so Instance() can find the group for as long as it
// exists.
void YearUI::Awake() { YearUIInstance::Set(this); }
void YearUI::OnDestroy() { YearUIInstance::Clear(this); }

// The names stand in the order of the enum's values, Current 0 and Next 1; a new value has to be
// added in both places.
LL_ENUM(HammerIcon::IconType, "HammerIcon.IconType", Current, Next)

LL_REFLECT_NAMED(HammerIcon, "HammerIcon") {
    r.Base<eng::Component>();
    r.Field("iconType", &HammerIcon::iconType);
    r.Field("icon", &HammerIcon::icon);
}
LL_REFLECT_NAMED(YearFill, "YearFill") {
    r.Base<eng::Component>();
    r.Field("fill", &YearFill::fill);
}
LL_REFLECT_NAMED(YearText, "YearText") {
    r.Base<eng::Component>();
    r.Field("textMesh", &YearText::textMesh);
    r.Field("addition", &YearText::addition);
    r.Field("addToEnd", &YearText::addToEnd);
}
LL_REFLECT_NAMED(YearUI, "YearUI") { r.Base<eng::Component>(); }
LL_REFLECT_NAMED(HammerUpgrades, "HammerUpgrades") { r.Base<eng::Component>(); }
