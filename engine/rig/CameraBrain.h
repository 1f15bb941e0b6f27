#pragma once
// The brain on the main camera: after every frame it takes the live virtual camera's placement and
// lens, blending from the previous live camera to a new one over the default blend. It writes its
// own object's position and rotation and its fieldOfView; a sibling component of class "Camera"
// that reflects a float "fieldOfView" gets the field of view too (the renderer's camera).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/rig/VirtualCamera.h"

namespace eng {

enum class BlendStyle { Cut, EaseInOut, Linear, EaseIn, EaseOut };

struct CameraBlend {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2;  // seconds
};

class CameraBrain : public Component {
public:
    CameraBlend defaultBlend;
    bool ignoreTimeScale = false;  // blend by real time
    float fieldOfView = 60;        // output: the lens now in use

    // Changes the blend used by later switches (one in progress keeps its own).
    void SetDefaultBlendTime(float seconds) { defaultBlend.time = seconds; }
    VirtualCamera* activeCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    float blendDuration() const { return blendDuration_; }
    // Progress of the blend in progress, 0..1 (1 when none).
    float blendProgress() const;
    const CameraState& output() const { return output_; }

    void LateUpdate() override;

private:
    float Weight(float t) const;
    void Apply(const CameraState& s);

    Handle<VirtualCamera> live_;
    Handle<VirtualCamera> from_;  // the previous live camera while it stays active
    CameraState snapshot_;        // where the blend started, for a previous camera that went away
    CameraState output_;
    bool hasOutput_ = false;
    bool blending_ = false;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    BlendStyle blendStyle_ = BlendStyle::EaseInOut;
};

}  // namespace eng
