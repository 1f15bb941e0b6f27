/*
 * Finds the active cameras and converts between world, viewport and screen space. Enabled cameras
 * register themselves with RenderWorld, which supplies the sorted list that main() searches.
 * Projection goes through the matrices, while the way back is worked out from the field of view
 * and aspect without inverting a matrix.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace eng {

Camera* Camera::main() {
    RenderWorld* w = Engine::FindSystem<RenderWorld>();
    if (!w) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : w->SortedCameras()) {
        if (c->object().CompareTag("MainCamera")) return c;
        // Remembered as the fallback while the search for the tag goes on.
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    RenderWorld* w = Engine::FindSystem<RenderWorld>();
    return w ? w->SortedCameras() : std::vector<Camera*>{};
}

// Without a running engine the size falls back to 720 x 1280, an aspect of 0.5625.
int Camera::pixelWidth() const { return Engine::HasCurrent() ? Engine::Current().screenWidth : 720; }
int Camera::pixelHeight() const { return Engine::HasCurrent() ? Engine::Current().screenHeight : 1280; }
float Camera::aspect() const { return pixelHeight() > 0 ? float(pixelWidth()) / float(pixelHeight()) : 1.0f; }

Mat4 Camera::worldToCameraMatrix() const { return Mat4::ViewFromTRS(transform().position(), transform().rotation()); }
Mat4 Camera::projectionMatrix() const { return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane); }

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 clip = viewProjection() * Vec4::From(world, 1);
    const float dist = Vec3::Dot(world - transform().position(), transform().forward());
    // A point in the camera's own plane has no projection, so the viewport centre stands in.
    // Behind the camera w changes sign and x and y come out mirrored; callers should check that z
    // is positive.
    if (std::abs(clip.w) < 1e-8f) return {0.5f, 0.5f, dist};
    return {(clip.x / clip.w + 1) * 0.5f, (clip.y / clip.w + 1) * 0.5f, dist};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    // Point on the view ray through the pixel at the given distance along the forward axis.
    const float ndcX = screen.x / pixelWidth() * 2 - 1, ndcY = screen.y / pixelHeight() * 2 - 1;
    const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // At distance z the half-height of the view is tanHalf * z, and aspect widens it to the
    // half-width. With 720 x 1280 and 60 degrees, pixel (720, 640) at z = 10 gives about (3.25, 0,
    // 10) in camera space.
    const Vec3 local{ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z};
    return transform().position() + transform().rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    // Distance 1 keeps the direction independent of the near plane, where the ray starts.
    const Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, 1});
    return Ray(nearPoint, farPoint - transform().position());
}

void Camera::OnEnable() { RenderWorld::Add(RenderWorld::Instance().cameras, this); }
void Camera::OnDisable() { RenderWorld::Remove(RenderWorld::Instance().cameras, this); }

}  // namespace eng
