#pragma once
// Virtual cameras: placements the main camera's brain can take (position and rotation of their
// object, a lens field of view), shaken by a Perlin noise stage. The live camera is the most
// recently activated one that is still active and enabled; activating an object switches to it.
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace eng {

// Shake by smooth noise: offsets of up to amplitudeGain x the amplitudes, changing at
// frequencyGain x frequency noise cycles per second. An amplitude gain of 0 gives no offset at all.
struct NoiseStage {
    float amplitudeGain = 0;
    float frequencyGain = 1;
    Vec3 positionAmplitude{0.05f, 0.05f, 0.05f};  // units at gain 1, camera space
    Vec3 rotationAmplitude{0.6f, 0.6f, 0.3f};     // degrees at gain 1 about x, y, z
    float frequency = 12;
    int seed = 0;
};

struct CameraState {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60;
};

class VirtualCamera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    NoiseStage noise;

    // The placement with the noise applied.
    CameraState State() const;
    Vec3 NoisePositionOffset() const;
    Vec3 NoiseRotationOffset() const;  // Euler degrees
    void AdvanceNoise(float dt);
    bool IsLive() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float NoiseAt(int channel) const;
    double noiseTime_ = 0;
};

}  // namespace eng
