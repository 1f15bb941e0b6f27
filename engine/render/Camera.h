#pragma once
// Perspective cameras. Screen points are pixels with the origin at the bottom-left; the aspect
// comes from the engine's screen size. Cameras draw in ascending depth; a camera clears colour
// (solid or sky), depth only, or nothing, and draws only the layers in its culling mask.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace eng {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    float depth = 0;
    int cullingMask = -1;  // bit n set: layer n is drawn

    // The enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

    // x, y in pixels; z = distance in front of the camera along its forward axis.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // Inverse of WorldToScreenPoint: z is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Ray ScreenPointToRay(const Vec2& screen) const;
    bool DrawsLayer(int layer) const { return (cullingMask >> layer) & 1; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
