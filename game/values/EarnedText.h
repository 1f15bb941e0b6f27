#pragma once
// The end panels' account of the level: the money and the materials earned in this scene, on a
// label, followed while the panel is shown (icons still in flight land after it opens).
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Text;
}

class EarnedText : public eng::Component {
public:
    eng::Handle<eng::Text> label;
    std::string header = "EARNED";
    std::string shownText;

    // Filled as the panel opens, so its first frame already shows the text.
    void OnEnable() override { Update(); }
    void Update() override;
};

// The panel's text for what was earned, by value kind (money first, then wood, stone, glass,
// metal and brick): the header and the money on the first line, the materials earned below it,
// three to a line. Kinds with nothing earned are left out; nothing at all earned gives the header and 0.
std::string EarnedLines(const std::string& header, const std::array<float, 6>& earned);
