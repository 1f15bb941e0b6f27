#pragma once
// The road's root: the section list and, built from it when the level loads, the section objects
// with their slabs and ground colliders, the road's z extent and the sections in road order.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/runner/RoadData.h"

class RoadObject;

class RoadGenerator : public eng::Component {
public:
    // Lays the sections out along +z from this object's z (plus zOffset); once per level.
    void Generate();
    bool Generated() const { return !roadObjects.empty(); }

    void OnValidate() override;
    void Awake() override;

    float zOffset = 0;
    std::vector<RoadType> roads;
    eng::AssetRef<RoadDataSettings> settings;
    float roadStart = 0;
    float roadEnd = 0;
    std::vector<eng::Handle<RoadObject>> roadObjects;
    bool makeTerrainsStatic = true;
    // Slab buffers before and after every section, so neighbouring slabs meet without a seam.
    float startBuffer = 0;
    float endBuffer = 0;
};
