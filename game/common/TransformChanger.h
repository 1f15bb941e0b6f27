#pragma once
// Blends an object's position, rotation and scale towards set values over 1 / speed seconds.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

class TransformChanger : public eng::Component {
public:
    // Starts one blend when the object is active; blends are not cancelled by a second run.
    void Run();

    void Start() override;

    eng::Vec3& Position() { return position; }
    eng::Vec3& Rotation() { return rotation; }
    eng::Vec3& Scale() { return scale; }
    float& Speed() { return speed; }
    bool& UseLocal() { return useLocal; }

    bool runOnEnable = false;
    bool changePosition = false;
    eng::Vec3 position{};
    bool changeRotation = false;
    eng::Vec3 rotation{};
    bool changeScale = false;
    eng::Vec3 scale{1, 1, 1};
    float speed = 1;
    bool useLocal = false;
    eng::Handle<eng::Transform> tr;

private:
    eng::Routine Blend();
};
