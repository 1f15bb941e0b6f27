/*
 * Computes each virtual camera's pose with its shake and keeps the list that decides which camera
 * is live. Enabling a camera puts it at the end of RigSystem's list and disabling removes it, so
 * the last entry is live. Animate moves the noise clock of the listed cameras forward; State reads
 * that clock without changing it, so repeated calls within a frame agree as long as nothing else
 * changes.
 */
#include "engine/rig/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/math/Noise.h"
#include "engine/rig/RigSystem.h"

namespace eng {

// Gives a shake value by stretching noise in 0..1 to -1..1. The result depends on clock, channel
// and seed alone, so cameras with equal seeds and clocks shake alike.
float VirtualCamera::NoiseAt(int channel) const {
    // Six independent rows of the noise plane: three for position, three for rotation. Noise time
    // is kept in [0, 256), the plane's period, so float precision holds over long runs.
    const float x = float(noiseTime_) + 37.17f * float(channel) + 11.31f * float(noise.seed);
    // Time is left out of y, so a channel moves along one fixed row: channel 2 with seed 0 stays
    // at 32.9.
    const float y = 5.5f + 13.7f * float(channel) + 3.1f * float(noise.seed);
    return PerlinNoise(x, y) * 2 - 1;
}

Vec3 VirtualCamera::NoisePositionOffset() const {
    if (noise.amplitudeGain == 0) return Vec3{};
    return Vec3{NoiseAt(0) * noise.positionAmplitude.x, NoiseAt(1) * noise.positionAmplitude.y,
                NoiseAt(2) * noise.positionAmplitude.z} *
           noise.amplitudeGain;
}

Vec3 VirtualCamera::NoiseRotationOffset() const {
    if (noise.amplitudeGain == 0) return Vec3{};
    return Vec3{NoiseAt(3) * noise.rotationAmplitude.x, NoiseAt(4) * noise.rotationAmplitude.y,
                NoiseAt(5) * noise.rotationAmplitude.z} *
           noise.amplitudeGain;
}

CameraState VirtualCamera::State() const {
    CameraState s;
    const Transform& t = transform();
    s.rotation = t.rotation();
    s.position = t.position();
    s.fieldOfView = fieldOfView;
    if (noise.amplitudeGain != 0) {
        // The offset is turned by the unshaken rotation, so it follows the camera's own axes. This
        // must come before the next line changes s.rotation.
        s.position = s.position + s.rotation * NoisePositionOffset();
        s.rotation = s.rotation * Quat::Euler(NoiseRotationOffset());
    }
    return s;
}

// With frequency 12, gain 1 and dt 0.02 the clock advances by 0.24. fmod keeps the sign of its
// input, so a negative result is lifted back into range.
void VirtualCamera::AdvanceNoise(float dt) {
    noiseTime_ += double(dt) * noise.frequency * noise.frequencyGain;
    noiseTime_ = std::fmod(noiseTime_, 256.0);
    if (noiseTime_ < 0) noiseTime_ += 256.0;
}

bool VirtualCamera::IsLive() const {
    const RigSystem* rig = Engine::FindSystem<RigSystem>();
    return rig && rig->Live() == this;
}

void VirtualCamera::OnEnable() { RigSystem::Instance().Activated(this); }

// Looks the system up instead of using Instance(), so disabling a camera works when there is no
// RigSystem.
void VirtualCamera::OnDisable() {
    if (RigSystem* rig = Engine::FindSystem<RigSystem>()) rig->Deactivated(this);
}

// Erasing first prevents duplicates and lets a repeated activation move the camera: with A, B
// listed, activating A gives B, A.
void RigSystem::Activated(VirtualCamera* cam) {
    std::erase(active_, cam);
    active_.push_back(cam);
}

// The list holds raw pointers, so a camera has to be removed before it is destroyed. Removing the
// last one makes the camera before it live again.
void RigSystem::Deactivated(VirtualCamera* cam) { std::erase(active_, cam); }

// Cameras that are not live advance too, so one being blended away from keeps shaking.
void RigSystem::Animate(float dt) {
    for (VirtualCamera* c : active_) c->AdvanceNoise(dt);
}

LL_REFLECT_NAMED(NoiseStage, "NoiseStage") {
    r.Field("amplitudeGain", &NoiseStage::amplitudeGain);
    r.Field("frequencyGain", &NoiseStage::frequencyGain);
    r.Field("positionAmplitude", &NoiseStage::positionAmplitude);
    r.Field("rotationAmplitude", &NoiseStage::rotationAmplitude);
    r.Field("frequency", &NoiseStage::frequency);
    r.Field("seed", &NoiseStage::seed);
}

LL_REFLECT_NAMED(VirtualCamera, "VirtualCamera") {
    r.Base<Component>();
    r.Field("fieldOfView", &VirtualCamera::fieldOfView);
    r.Field("noise", &VirtualCamera::noise);
}

}  // namespace eng
