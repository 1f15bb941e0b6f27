#pragma once
// The lose panel's reason: which materials the house ran short of, and how many of each it still
// needed against what was held, so a house that looks nearly done says why it was not finished.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/saves/ValueData.h"

namespace eng {
class Text;
}

struct MaterialShortfall {
    Value::Type type = Value::Type::Tree;
    int held = 0;    // whole units held
    int needed = 0;  // pieces of it still to place
};

// "NOT ENOUGH GLASS" (or "STONE AND GLASS"; three or more are "MATERIALS") and below it each
// short material's held and needed count ("GLASS 0/6"), three to a line; empty when nothing is short.
std::string ShortfallLines(const std::vector<MaterialShortfall>& shortfalls);

class LoseReasonText : public eng::Component {
public:
    eng::Handle<eng::Text> label;
    std::string shownText;

    // Filled as the panel opens, so its first frame already shows the text.
    void OnEnable() override { Update(); }
    void Update() override;
};
