#pragma once
// Random variety for scene objects: animation speed, one child of many, rotation, scale, materials.
#include <cstdint>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"
#include "engine/render/Material.h"

namespace eng {
class Animation;
class Renderer;
}  // namespace eng

// Each animation state of the legacy animation beside it gets its own speed in [minSpeed, maxSpeed].
class RandomAnimationSpeed : public eng::Component {
public:
    float minSpeed = 0, maxSpeed = 0;
    eng::Handle<eng::Animation> anim;
    void Start() override;
};

// On every enable exactly one of its objects is active.
class RandomPicker : public eng::Component {
public:
    bool pickFromChilds = false;
    std::vector<eng::Handle<eng::Object>> gameObjects;
    void Awake() override;
    void OnEnable() override { Pick(); }
    void Pick();

private:
    void GatherChildren();
};

// Local Euler angles between the two, by one draw for all three axes.
class RandomRotation : public eng::Component {
public:
    eng::Vec3 minRotation, maxRotation;
    void Start() override;
};

// Local scale between the two, by one draw for all three axes.
class RandomScale : public eng::Component {
public:
    eng::Vec3 minScale, maxScale;
    void Start() override;
};

struct RandomMaterialEntry {
    std::int32_t index = 0;
    std::vector<eng::AssetRef<eng::Material>> materials;
};

// Per entry, a material slot of the renderer gets one of the entry's materials.
class RandomMaterial : public eng::Component {
public:
    eng::Handle<eng::Renderer> _rndr;
    std::vector<eng::AssetRef<eng::Material>> _mats;
    std::vector<RandomMaterialEntry> materialArray;
    void Start() override;
};
