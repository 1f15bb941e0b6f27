/*
 * Declares a camera that follows a target by named views and a component that keeps an object
 * turned along the main camera's line of sight. Each has a mode field that picks which of the
 * three update callbacks does the work, and each keeps its last computed goal in public fields
 * beside its settings.
 */
#pragma once
// A stand-alone follow camera with per-view offsets, limits and smoothing.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace eng {
class Camera;
}

class CameraManager : public eng::Component {
public:
    enum class CameraViewTypes : int32_t { StartCamera = 0, UpdateCamera = 1 };
    enum class UpdateMethod : int32_t { Update = 0, FixedUpdate = 1, LateUpdate = 2 };
    struct CameraValues {
        CameraViewTypes cameraViewType = CameraViewTypes::StartCamera;
        eng::Vec3 offset{0, 5, -8};
        // Euler angles in degrees, used only while lookAtTarget is off.
        eng::Vec3 rotation{20, 0, 0};
        // Multiplied by the time step to give the share of the gap closed, for position and
        // rotation alike.
        float speed = 5;
        bool lookAtTarget = false;
        bool limitX = false, limitY = false, limitZ = false;
        // Lower bound in x, upper bound in y; each pair is ignored unless its limit flag is set.
        eng::Vec2 xLimit{}, yLimit{}, zLimit{};
        bool changeCulling = false;
        // -1 has every bit set, so it masks out no layer. Applied only with changeCulling.
        int cullingMask = -1;
    };

    static CameraManager* scr();
    void ChangeCamera(CameraViewTypes cameraViewType);
    void ChangeCamera(eng::Transform* newTarget, CameraViewTypes cameraViewType);
    // The first entry of that view; the first entry when none matches. Null for an empty list.
    const CameraValues* GetCameraValue(CameraViewTypes cameraViewType) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnValidate() override;
    void OnDestroy() override;

    std::vector<CameraValues> cameraValues;
    UpdateMethod updateMethod = UpdateMethod::LateUpdate;
    eng::Handle<eng::Transform> tr;
    CameraViewTypes startView = CameraViewTypes::StartCamera;
    CameraViewTypes currentView = CameraViewTypes::StartCamera;
    eng::Handle<eng::Transform> target;
    eng::Handle<eng::Camera> cam;
    // The chosen view's settings by value; Move works from this, not from the list.
    CameraValues currentValue{};
    // The goal of the last Move, after offset and limits.
    eng::Vec3 targetPos{};

private:
    void Move(float dt);
};

// Turns an object (typically a world-space label) to face the main camera.
class LookAtCamera : public eng::Component {
public:
    enum class UpdateTypes : int32_t { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

    void Turn(float dt);
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    UpdateTypes updateType = UpdateTypes::Update;
    eng::Handle<eng::Transform> tr;
    eng::Handle<eng::Transform> cam;
    eng::Handle<eng::Camera> c;
    // Direction from the main camera to this object after switched-off axes are zeroed, so it may
    // be shorter than unit length.
    eng::Vec3 dir{};
    bool x = true, y = true, z = true;
    bool limit = false;
    eng::Vec3 currentAngle{};
    // Compared with angles already wrapped to 0 to 360; the defaults therefore restrict nothing.
    eng::Vec3 limitMin{}, limitMax{360, 360, 360};
    bool smooth = false;
    float speed = 5;
};
