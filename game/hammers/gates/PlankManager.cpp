/*
 * Works through a list of planks, one entry per strike. GetHit breaks and removes the front entry,
 * shows the remaining share on the bar and, after the last one, clears the display and collider
 * before notifying listeners.
 */
#include "game/hammers/gates/PlankManager.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/hammers/gates/Plank.h"

void PlankManager::Start() {
    // The guard keeps the full count when Start runs after an early strike has already shortened
    // the list.
    if (!counted_) startCount = int(planks.size());
    counted_ = true;
}

void PlankManager::GetHit() {
    if (planks.empty()) return;
    // A strike before the first tick (the group was inactive) still measures against the full set.
    if (!counted_) Start();
    if (Plank* front = planks.front().get()) front->Break();
    planks.erase(planks.begin());
    // With 4 planks at the start, the first strike shows 3 / 4 = 0.75.
    if (eng::Image* bar = fill.get()) bar->fillAmount = startCount > 0 ? float(planks.size()) / float(startCount) : 0;
    if (planks.empty()) {
        if (eng::Object* display = ui.get()) display->SetActive(false);
        if (eng::Collider* c = col.get()) c->SetEnabled(false);
        OnAllBreaked.Invoke();
    }
}

LL_REFLECT_NAMED(PlankManager, "PlankManager") {
    r.Base<eng::Component>();
    r.Field("planks", &PlankManager::planks);
    r.Field("ui", &PlankManager::ui);
    r.Field("fill", &PlankManager::fill);
    r.Field("col", &PlankManager::col);
    r.Field("startCount", &PlankManager::startCount);
    r.Method("GetHit", &PlankManager::GetHit);
}
