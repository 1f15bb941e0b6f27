#pragma once
// Keeps its object (the DEV button, the dev panel) only when the settings asset's debugs switch
// is on, or --debug turned it on for the run; a player never sees the developer tools.
#include "engine/core/Component.h"

namespace BaseAssets {

class DebugOnly : public eng::Component {
public:
    void Awake() override;
};

}  // namespace BaseAssets
