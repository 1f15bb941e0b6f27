#pragma once
// Material setters for building parts: brick colours drawn at random, one material for a subtree.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

// Each child's first child gets material 0, 1, 2 or 3 with chances 40, 20, 20 and 20 in a hundred.
class BrickMaterialRandomizer : public eng::Component {
public:
    std::vector<eng::AssetRef<eng::Material>> _materials;
    void Awake() override;
    // The material slot for a draw r in 0..99.
    static int Pick(int r);
};

// Every active renderer on the object and its children gets the material.
class ChildrenMaterial : public eng::Component {
public:
    eng::AssetRef<eng::Material> _material;
    void Awake() override;
};
