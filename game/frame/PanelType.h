#pragma once
// The kinds of UI panel in a level scene, and the component that tags a panel's root with one.
#include <cstdint>

#include "engine/core/Component.h"

namespace BaseAssets {

enum class PanelType : std::int32_t {
    menu = 0,
    game = 1,
    win = 2,
    lose = 3,
    settings = 4,
    stats = 5,
    dev = 6,        // never hidden or shown by the panel sets
    alwaysOpen = 7  // shown with every set
};

class PanelTypeHolder : public eng::Component {
public:
    PanelType panelType = PanelType::menu;
};

}  // namespace BaseAssets
