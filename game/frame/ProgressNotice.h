#pragma once
// A note that tells the player, once, what became of the progress: that the progress file could
// not be read, that a fresh one was started and where the old one is kept, that progress cannot
// be saved and why, or how an export or import went. Hidden when there is nothing to tell; while its
// panel is on screen it shows a message as soon as one is set. Its box keeps the colour it was made
// with for trouble and takes `successColor` for a notice of a success.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

namespace eng {
class Text;
}

namespace BaseAssets {

class ProgressNotice : public eng::Component {
public:
    eng::Handle<eng::Text> label;
    eng::Color successColor{0.12f, 0.42f, 0.2f, 0.85f};
    void Start() override;
    void Update() override;

    // Tells `notice` in the next scene instead of this one: only a notice that starts after this
    // call shows it (the outcome of an import, which reloads the scene).
    static void TellInNextScene(std::string notice, bool good);

private:
    void Show(bool shown);
    bool shown_ = false;
    eng::Color troubleColor_;
    std::uint64_t startNumber_ = 0;
};

}  // namespace BaseAssets
