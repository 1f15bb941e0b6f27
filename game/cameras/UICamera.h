/*
 * Declares the overlay camera's component; Apply does nothing until both camera handles are set.
 */
#pragma once
// Keeps an overlay camera aligned with a reference camera.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Camera;
}

class UICamera : public eng::Component {
public:
    static UICamera* scr();
    // Also reparents the overlay camera under the new reference and copies its field of view.
    void ChangeReferanceCamera(eng::Camera* refCam);
    void ChangeCulling(int mask);

    void Awake() override;
    void Start() override;
    void OnValidate() override;
    void OnDestroy() override;

    eng::Handle<eng::Camera> cam;
    eng::Handle<eng::Camera> refCamera;

private:
    void Apply();
};
