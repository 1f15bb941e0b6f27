/*
 * Compares what the house still needs with what the player holds, and turns the gaps into the lose
 * panel's text. The comparison is redone on every update, but the label is written only when the
 * resulting text differs from the last one.
 */
#include "game/endgame/LoseReason.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/endgame/House.h"
#include "game/values/ValueManager.h"

namespace {
const char* MaterialName(Value::Type type) {
    switch (type) {
        case Value::Type::Tree: return "WOOD";
        case Value::Type::Stone: return "STONE";
        case Value::Type::Glass: return "GLASS";
        case Value::Type::Metal: return "METAL";
        case Value::Type::Brick: return "BRICK";
        case Value::Type::Money: break;
    }
    return "COINS";
}
}  // namespace

std::string ShortfallLines(const std::vector<MaterialShortfall>& shortfalls) {
    if (shortfalls.empty()) return "";
    // Three materials or more would not fit on one line of a phone: they are named by their counts.
    std::string names = shortfalls.size() > 2 ? "MATERIALS" : "";
    std::string counts;
    for (size_t i = 0; i < shortfalls.size(); ++i) {
        const MaterialShortfall& s = shortfalls[i];
        if (shortfalls.size() <= 2) names += std::string(i > 0 ? " AND " : "") + MaterialName(s.type);
        // The first entry gets no separator. With five materials, the fourth (i = 3) begins the
        // second line.
        if (i > 0) counts += i % 3 == 0 ? "\n" : "   ";
        counts += std::string(MaterialName(s.type)) + " " + std::to_string(s.held) + "/" + std::to_string(s.needed);
    }
    return "NOT ENOUGH " + names + "\n" + counts;
}

void LoseReasonText::Update() {
    std::vector<MaterialShortfall> shortfalls;
    if (const House* house = House::Instance()) {
        const ValueManager* values = ValueManager::Instance();
        // Walks the enum by number, so a material valued outside Tree to Brick would never be
        // reported.
        for (int k = int(Value::Type::Tree); k <= int(Value::Type::Brick); ++k) {
            const auto type = Value::Type(k);
            const int needed = house->TotalNeeds().Count(type);
            // Rounds down because a piece takes whole units: 2.9 held counts as 2 and falls short
            // of 3. Negative amounts, or no value manager, count as 0.
            const int held = values ? int(std::floor(std::max(0.0f, values->GetCurrent(type)))) : 0;
            if (needed > held) shortfalls.push_back({type, held, needed});
        }
    }
    std::string text = ShortfallLines(shortfalls);
    if (text == shownText) return;
    shownText = std::move(text);
    if (!label) label = GetComponent<eng::Text>();
    if (eng::Text* t = label.get()) t->SetText(shownText);
}

LL_REFLECT_NAMED(LoseReasonText, "LoseReasonText") {
    r.Base<eng::Component>();
    r.Field("label", &LoseReasonText::label);
    r.Field("shownText", &LoseReasonText::shownText);
}
