#pragma once
// A note on the menu that tells the player, once, that the progress file could not be read, that
// a fresh one was started and where the old one is kept. Hidden when there is nothing to tell.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Text;
}

namespace BaseAssets {

class ProgressNotice : public eng::Component {
public:
    eng::Handle<eng::Text> label;
    void Start() override;
};

}  // namespace BaseAssets
