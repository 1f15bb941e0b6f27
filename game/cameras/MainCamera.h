#pragma once
// Access to the blending brain on the main camera.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class CameraBrain;
}

class MainCamera : public eng::Component {
public:
    static MainCamera* Instance();
    eng::CameraBrain* Brain() const { return brain.get(); }

    void Awake() override;
    void OnDestroy() override;

    eng::Handle<eng::CameraBrain> brain;
};
