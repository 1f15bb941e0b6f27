#pragma once
// Turns the loading scene's object into the persistent root and attaches the hub to it. Copies of
// the root met in later scenes remove themselves. A level scene opened first (--scene) sends the
// game to the loading scene, which sets up what every start has (the hub with the settings and the
// progress record, the sounds, the publisher SDK) and then opens that level scene instead of the
// one the progress asks for. A scene that stays open when it is the first (the construction site)
// makes the same root in place with MakeRootInPlace.
#include "engine/core/Component.h"

namespace BaseAssets {

class Initialize : public eng::Component {
public:
    void Awake() override;

    // The level scene (a build index) a start asked for, taken once by the loading scene; -1 when
    // the start asked for none.
    static int TakeRequestedScene();
    // Makes the loading scene's root (its children, such as the sounds, included) in the scene that
    // is open, and starts the publisher SDK, as the loading scene would have. Its Initialize stays on
    // an inactive child, so that it counts as the program's root (later scenes' copies of the root
    // give way to it) without sending the scene off to the loading scene. Nothing when a root exists.
    static void MakeRootInPlace();
};

}  // namespace BaseAssets
