/*
 * On each LateUpdate, places the active children that have a RectTransform side by side around the
 * centre, so buttons added or hidden later are arranged without a call.
 */
#include "game/frame/UpgradeRow.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace BaseAssets {

void UpgradeRow::LateUpdate() {
    std::vector<eng::RectTransform*> items;
    for (const auto& child : object().children())
        if (child->activeSelf())
            if (auto* r = child->GetComponent<eng::RectTransform>()) items.push_back(r);
    // Three items at spacing 170 start at -170 and land on -170, 0 and 170. The empty case is
    // separate because size() - 1 is unsigned and would wrap round.
    const float first = -0.5f * spacing * float(items.empty() ? 0 : items.size() - 1);
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->anchorMin = items[i]->anchorMax = {0.5f, 0.5f};
        items[i]->pivot = {0.5f, 0.5f};
        items[i]->anchoredPosition = {first + spacing * float(i), 0};
        items[i]->sizeDelta.edit().x = width;
    }
}

}  // namespace BaseAssets

using BaseAssets::UpgradeRow;
LL_REFLECT_NAMED(UpgradeRow, "UpgradeRow") {
    r.Base<eng::Component>();
    r.Field("spacing", &UpgradeRow::spacing);
    r.Field("width", &UpgradeRow::width);
}
