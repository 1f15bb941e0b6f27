/*
 * Joins the level and a fixed text and hands the result to the eng::Text on the same object, if
 * there is one; later level changes do not reach the label, since only Start writes it.
 */
#include "game/frame/LevelText.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/frame/BA.h"

namespace BaseAssets {

std::string LevelText::Compose() const {
    return addToEnd ? std::to_string(BA::Level()) + additional : additional + std::to_string(BA::Level() + 1);
}

void LevelText::Start() {
    if (auto* label = GetComponent<eng::Text>()) label->SetText(Compose());
}

}  // namespace BaseAssets

using BaseAssets::LevelText;
LL_REFLECT_NAMED(LevelText, "LevelText") {
    r.Base<eng::Component>();
    r.Field("additional", &LevelText::additional);
    r.Field("addToEnd", &LevelText::addToEnd);
}
