#pragma once
// Turns the loading scene's object into the persistent root and attaches the hub to it. Copies of
// the root met in later scenes remove themselves; a level scene opened first sends the game to
// the loading scene.
#include "engine/core/Component.h"

namespace BaseAssets {

class Initialize : public eng::Component {
public:
    void Awake() override;
};

}  // namespace BaseAssets
