/*
 * Builds the summary of what was earned and keeps a text label in step with it. Update collects
 * the six amounts, EarnedLines turns them into text, and the label is touched only when that text
 * changes.
 */
#include "game/values/EarnedText.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/values/ShortForm.h"
#include "game/values/ValueManager.h"

std::string EarnedLines(const std::string& header, const std::array<float, 6>& earned) {
    static const char* const kNames[] = {"COINS", "WOOD", "STONE", "GLASS", "METAL", "BRICK"};
    // Coins are listed even at zero, while materials at zero are skipped.
    std::string text = header + "  +" + ShortValueText(earned[0]) + " " + kNames[0];
    // Three materials to a line: more would not fit across a phone.
    std::string materials;
    int count = 0;
    for (size_t k = 1; k < earned.size(); ++k) {
        if (earned[k] <= 0) continue;
        // The separator goes before an entry, so none trails at the end. `count` counts entries
        // written, not kinds: with five materials the fourth starts a new line.
        if (count > 0) materials += count % 3 == 0 ? "\n" : "   ";
        materials += "+" + ShortValueText(earned[k]) + " " + kNames[k];
        ++count;
    }
    if (!materials.empty()) text += "\n" + materials;
    return text;
}

void EarnedText::Update() {
    // Amounts start at zero, so a missing manager or kind simply reads as nothing earned.
    std::array<float, 6> earned{};
    if (ValueManager* m = ValueManager::Instance())
        for (size_t k = 0; k < earned.size(); ++k)
            if (const Value::Data* d = m->GetData(Value::Type(int(k)))) earned[k] = d->earned;
    std::string text = EarnedLines(header, earned);
    if (text == shownText) return;
    shownText = std::move(text);
    if (!label) label = GetComponent<eng::Text>();
    if (eng::Text* t = label.get()) t->SetText(shownText);
}

LL_REFLECT_NAMED(EarnedText, "EarnedText") {
    r.Base<eng::Component>();
    r.Field("label", &EarnedText::label);
    r.Field("header", &EarnedText::header);
    r.Field("shownText", &EarnedText::shownText);
}
