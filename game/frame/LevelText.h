#pragma once
// Writes the level number into its label once, on its first tick.
#include <string>

#include "engine/core/Component.h"

namespace BaseAssets {

class LevelText : public eng::Component {
public:
    std::string additional;
    bool addToEnd = false;
    void Start() override;
    // "additional" + (Level + 1), or Level + "additional" when addToEnd.
    std::string Compose() const;
};

}  // namespace BaseAssets
