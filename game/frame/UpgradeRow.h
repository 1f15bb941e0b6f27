#pragma once
// Lays the upgrade buttons made at run time out in one centred row.
#include "engine/core/Component.h"

namespace BaseAssets {

class UpgradeRow : public eng::Component {
public:
    float spacing = 170;
    float width = 160;
    void LateUpdate() override;
};

}  // namespace BaseAssets
