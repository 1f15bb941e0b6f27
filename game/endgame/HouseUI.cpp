/*
 * Puts the house's progress on screen in two ways. The material counters are driven by callbacks:
 * after a frame's wait they hook into the house's and the value manager's lists and redraw when
 * either fires. The percent bar, the percent text and the panel switch poll House::Instance() in
 * Update instead, and do nothing to their widgets while it is null, except that the panel counts a
 * missing house as not building. When building starts, the panel lays out its counters before it
 * becomes visible.
 */
#include "game/endgame/HouseUI.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/endgame/House.h"
#include "game/values/ValueManager.h"

// Only whole units count: 3.7 held of 5 needed gives 3 / 5 = 0.6, and a surplus stops at 1. The
// early return also keeps a zero need out of the division.
float NeedFill(float held, int needed) {
    if (needed <= 0) return 1;
    return std::clamp(std::trunc(held) / float(needed), 0.0f, 1.0f);
}

std::string BuildPercentLabel(float buildPercent) {
    // A hair above the truncation, so that 29 of 100 pieces never read as 28 through rounding.
    const int whole = int(std::floor(double(buildPercent) * 100.0 + 1e-4));
    // For 29 of 100 the float times 100 is about 28.9999992; the added 0.0001 lifts it past 29,
    // giving "%29".
    return "%" + std::to_string(whole);
}

void HouseNeedUIValues::Start() {
    if (!textMesh) textMesh = GetComponent<eng::Text>();
    if (!fill) fill = GetComponent<eng::Image>();
    StartRoutine(Subscribe());
}

eng::Routine HouseNeedUIValues::Subscribe() {
    co_await eng::NextFrame{};
    // The house is placed by the end-game field on its first tick; wait for it if it is late.
    while (!House::Instance()) co_await eng::NextFrame{};
    // The lists belong to other objects and may outlive this counter, so the callback holds a
    // handle and does nothing once the counter is gone.
    eng::Handle<HouseNeedUIValues> self(this);
    auto update = [self] {
        if (HouseNeedUIValues* ui = self.get()) ui->UpdateUI();
    };
    House::Instance()->UpdateNeedUIs.Add(update);
    if (ValueManager* values = ValueManager::Instance()) values->OnUpdated.Add(update);
    // Changes made before the callbacks were added went unseen, so the first drawing is done by
    // hand.
    UpdateUI();
}

void HouseNeedUIValues::UpdateUI() {
    const House* house = House::Instance();
    if (!house) return;
    const int n = house->TotalNeeds().Count(needType);
    if (eng::Text* t = textMesh.get()) t->SetText(std::to_string(n));
    const ValueManager* values = ValueManager::Instance();
    if (eng::Image* i = fill.get()) i->fillAmount = NeedFill(values ? values->GetCurrent(needType) : 0.0f, n);
}

void HouseBuildPercentFill::Awake() {
    if (!img) img = GetComponent<eng::Image>();
}

void HouseBuildPercentFill::Update() {
    eng::Image* i = img.get();
    const House* house = House::Instance();
    if (!i || !house) return;
    // Closes a share of the remaining gap: a 0.02 s frame covers a tenth of it. The clamp keeps a
    // frame longer than 0.2 s from overshooting.
    i->fillAmount += (house->BuildPercent() - i->fillAmount) * std::clamp(eng::Time::deltaTime() * 5, 0.0f, 1.0f);
}

void HouseBuildPercentText::Awake() {
    if (!textMesh) textMesh = GetComponent<eng::Text>();
}

void HouseBuildPercentText::Update() {
    eng::Text* t = textMesh.get();
    const House* house = House::Instance();
    if (t && house) t->SetText(BuildPercentLabel(house->BuildPercent()));
}

void HouseBuildUI::Start() {
    if (eng::Object* o = content.get()) o->SetActive(false);
}

void HouseBuildUI::Update() {
    const House* house = House::Instance();
    eng::Object* o = content.get();
    const bool show = house && house->buildingStarted;
    if (!o || o->activeSelf() == show) return;
    // Runs while the content is still hidden, so the counters never show in their old places.
    if (show) ArrangeNeeds();
    o->SetActive(show);
}

void HouseBuildUI::ArrangeNeeds() {
    const House* house = House::Instance();
    eng::Object* o = content.get();
    if (!house || !o) return;
    std::vector<HouseNeedUIValues*> shown;
    for (HouseNeedUIValues* need : o->GetComponentsInChildren<HouseNeedUIValues>(true)) {
        // A material with no list was never part of this house; one whose list emptied stays.
        const bool named = house->TotalNeeds().Find(need->needType) != nullptr;
        need->object().SetActive(named);
        if (named) shown.push_back(need);
    }
    // Centres the row on x = 0: with a spacing of 100, three counters stand at -100, 0 and 100,
    // two at -50 and 50.
    for (size_t i = 0; i < shown.size(); ++i)
        if (auto* r = shown[i]->GetComponent<eng::RectTransform>())
            r->anchoredPosition.edit().x = (float(i) - float(shown.size() - 1) / 2) * needSpacing;
}

LL_REFLECT_NAMED(HouseBuildUI, "HouseBuildUI") {
    r.Base<eng::Component>();
    r.Field("content", &HouseBuildUI::content);
    r.Field("needSpacing", &HouseBuildUI::needSpacing);
}

LL_REFLECT_NAMED(HouseNeedUIValues, "HouseNeedUIValues") {
    r.Base<eng::Component>();
    r.Field("needType", &HouseNeedUIValues::needType);
    r.Field("textMesh", &HouseNeedUIValues::textMesh);
    r.Field("fill", &HouseNeedUIValues::fill);
}

LL_REFLECT_NAMED(HouseBuildPercentFill, "HouseBuildPercentFill") {
    r.Base<eng::Component>();
    r.Field("img", &HouseBuildPercentFill::img);
}

LL_REFLECT_NAMED(HouseBuildPercentText, "HouseBuildPercentText") {
    r.Base<eng::Component>();
    r.Field("textMesh", &HouseBuildPercentText::textMesh);
}
