#pragma once
// A full-screen black image that fades in or out, blocks touches while it fades and runs an
// action when done. Every scene fades in from black on its first tick.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

namespace eng {
class Image;
}

namespace BaseAssets {

class FadeScript : public eng::Component {
public:
    // The fade of the current scene, or null.
    static FadeScript* fadeScript();
    // Starts a fade on the current scene's image; a running fade is replaced. Without a fade in the
    // scene the action runs at once.
    static void StartFade(bool fadeToBlack, std::function<void()> action);

    std::function<void()> action;
    eng::Color colorFrom{0, 0, 0, 1};
    eng::Color colorTo{0, 0, 0, 0};
    eng::Handle<eng::Image> image;
    bool animate = false;
    float time = 0;
    eng::Color shownColor{0, 0, 0, 1};
    bool blocking = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void Begin(bool fadeToBlack, std::function<void()> action);

private:
    void Apply(eng::Color color, bool blocksInput);
};

}  // namespace BaseAssets
