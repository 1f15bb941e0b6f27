#pragma once
// The conveyor band's dimensions, position beside the road and speed.
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace eng {
class Material;
}

class BandGenerator : public eng::Component {
public:
    static BandGenerator* Instance();

    void Awake() override;
    void OnDestroy() override;

    float width = 1.4f;
    float thickness = 0.3f;
    eng::AssetRef<eng::Material> material;
    eng::Vec3 offset{5.2f, 0.3f, 0};
    float bandSpeed = 3;
    bool makeBandStatic = true;
};
