#pragma once
// Which virtual cameras are active, in activation order; advances their noise every frame.
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

class VirtualCamera;

class RigSystem final : public System {
public:
    static constexpr int kSystemOrder = SystemOrder::CameraRig;
    static RigSystem& Instance() { return Engine::Current().GetSystem<RigSystem>(); }
    void Activated(VirtualCamera* cam);  // moves it to the front of the line
    void Deactivated(VirtualCamera* cam);
    // The most recently activated active camera, or null.
    VirtualCamera* Live() const { return active_.empty() ? nullptr : active_.back(); }
    const std::vector<VirtualCamera*>& active() const { return active_; }
    void Animate(float dt) override;

private:
    std::vector<VirtualCamera*> active_;
};

}  // namespace eng
