#pragma once
// Triangle meshes: positions, normals, uvs and index ranges (sub-meshes, one per material slot).
// Built-in shapes load by name as assets ("Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad");
// others are built in code (the road's slab, run-time meshes).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace eng {

struct SubMesh {
    uint32_t firstIndex = 0, indexCount = 0;
};

class Mesh : public Asset {
public:
    static constexpr const char* kExtension = ".mesh";
    // Built-in shapes by name; anything else is a content error.
    static std::shared_ptr<Mesh> LoadAsset(const AssetPath& path);

    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // empty means one sub-mesh over all indices
    // A coarser mesh with the same outline, drawn into shadow maps in this one's place (one
    // sub-mesh only); null = this one. Built-in spheres have one.
    std::shared_ptr<Mesh> shadowProxy;

    // Call after editing the arrays: recomputes bounds and marks the mesh for re-upload.
    void UploadChanged();
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    uint64_t version() const { return version_; }
    int subMeshCount() const { return subMeshes.empty() ? 1 : int(subMeshes.size()); }
    SubMesh GetSubMesh(int i) const;
    size_t triangleCount() const { return indices.size() / 3; }

    // Shapes centred on the origin, unit-sized as the usual primitives are:
    // a 1x1x1 cube, a sphere and capsule of diameter 1 (capsule height 2), a cylinder of
    // diameter 1 and height 2, a 10x10 plane facing up, a 1x1 quad facing -z.
    static std::shared_ptr<Mesh> Cube();
    static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
    static constexpr int kShadowSegments = 12, kShadowRings = 8;  // a sphere's shadow proxy
    static std::shared_ptr<Mesh> Cylinder(int segments = 24);
    static std::shared_ptr<Mesh> Capsule(int segments = 24, int rings = 8);
    static std::shared_ptr<Mesh> Plane(int cells = 10);
    static std::shared_ptr<Mesh> Quad();
    // A box of the given size whose base sits at y = 0 and which starts at z = 0 and runs to
    // z = length: the road's and the band's slab. The top face's v runs along the length in
    // units of uvLength so a scrolling texture tiles evenly.
    static std::shared_ptr<Mesh> Slab(float width, float length, float thickness, float uvLength = 1);

private:
    Bounds bounds_{};
    uint64_t version_ = 1;
};

}  // namespace eng
