#pragma once
// Re-publishes the hub's game callbacks as editor-bound events, so scene objects can react to the
// game status without code.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace BaseAssets {

class ActionsScript : public eng::Component {
public:
    eng::Event onStart, onPlay, onEnd, onWin, onLose;
    void Awake() override;
};

}  // namespace BaseAssets
