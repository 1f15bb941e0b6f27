#pragma once
// The loading scene: starts the publisher SDK, loads the first level scene (the one a start asked
// for, else the one the house asks for) in the background, shows the progress and fades to black
// once the load is nearly done and the SDK is ready.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

namespace eng {
class Image;
}

namespace BaseAssets {

class LoadManager : public eng::Component {
public:
    eng::Handle<eng::Image> fill;
    std::shared_ptr<eng::AsyncOperation> asyncOperation;
    bool fade = false;
    bool _isQuillonReady = false;
    float shownFor = 0;  // real seconds the loading scene has been up

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnQuillonReady() { _isQuillonReady = true; }
};

}  // namespace BaseAssets
