#pragma once
// A note that tells the player, once, what became of the progress: that the progress file could
// not be read, that a fresh one was started and where the old one is kept, or that progress cannot
// be saved and why. Hidden when there is nothing to tell; while its panel is on screen it shows a
// message as soon as one is set.
#include <cstdint>
#include <string>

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
    void Update() override;

    // Tells `notice` in the next scene instead of this one: only a notice that starts after this
    // call shows it (the outcome of an import, which reloads the scene).
    static void TellInNextScene(std::string notice);

private:
    void Show(bool shown);
    bool shown_ = false;
    std::uint64_t startNumber_ = 0;
};

}  // namespace BaseAssets
