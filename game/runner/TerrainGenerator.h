#pragma once
// Builds the box-shaped slab mesh of a road section: top at y = 0, down to -Thickness, along z from
// -StartBuffer to Length + EndBuffer, six faces with their own normals.
#include <memory>

#include "engine/core/Handle.h"

namespace eng {
class Mesh;
class Material;
class Object;
}  // namespace eng

class TerrainGenerator {
public:
    struct TerrainDimensions {
        float Width = 1;
        float Length = 1;
        float StartBuffer = 0;
        float EndBuffer = 0;
        float Thickness = 1;
    };

    // The slab mesh alone (24 vertices, 36 indices), named "Terrain".
    static std::shared_ptr<eng::Mesh> BuildMesh(const TerrainDimensions& d);
    // Replaces terrainObject (destroyed if it exists) by a new "Terrain" object at the scene root
    // that draws the slab with the material.
    static void CreateTerrain(const TerrainDimensions& d, const std::shared_ptr<eng::Material>& terrainMaterial,
                              eng::Handle<eng::Object>& terrainObject);
};
