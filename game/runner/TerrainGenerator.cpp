/*
 * Builds a box slab as a mesh and, on request, wraps it in a scene object with a filter and
 * renderer. RoadGenerator uses the full object for its sections and the bare mesh for the band.
 */
#include "game/runner/TerrainGenerator.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using eng::Vec2;
using eng::Vec3;

std::shared_ptr<eng::Mesh> TerrainGenerator::BuildMesh(const TerrainDimensions& d) {
    // The slab is centred on x but starts at z = 0 apart from the buffer. Width 8, length 10 and
    // buffers of 1 give x from -4 to 4 and z from -1 to 11.
    const float h = d.Width / 2, T = d.Thickness, zs = -d.StartBuffer, ze = d.Length + d.EndBuffer;
    auto mesh = std::make_shared<eng::Mesh>();
    // Corners are not shared between faces, since each face needs its own normal and texture
    // coordinates. The indices are absolute: face number i, counted from 0, must use vertices 4i
    // to 4i + 3, so reordering the faces means renumbering them.
    struct Face {
        Vec3 v[4];
        Vec3 n;
        Vec2 uv[4];
        uint32_t tri[6];
    };
    // On the long faces the texture's v follows z in world units, so it repeats with length
    // instead of stretching. The bottom lists its corners in the top's order and therefore needs
    // the reversed winding.
    const Face faces[6] = {
        {{{-h, 0, zs}, {-h, 0, ze}, {h, 0, ze}, {h, 0, zs}},
         {0, 1, 0},
         {{0, zs}, {0, ze}, {1, ze}, {1, zs}},
         {0, 1, 2, 0, 2, 3}},
        {{{-h, -T, zs}, {-h, -T, ze}, {h, -T, ze}, {h, -T, zs}},
         {0, -1, 0},
         {{0, zs}, {0, ze}, {1, ze}, {1, zs}},
         {4, 6, 5, 4, 7, 6}},
        {{{h, 0, zs}, {h, 0, ze}, {h, -T, ze}, {h, -T, zs}},
         {1, 0, 0},
         {{1, zs}, {1, ze}, {1 - T, ze}, {1 - T, zs}},
         {8, 9, 10, 8, 10, 11}},
        {{{-h, -T, zs}, {-h, -T, ze}, {-h, 0, ze}, {-h, 0, zs}},
         {-1, 0, 0},
         {{-T, zs}, {-T, ze}, {0, ze}, {0, zs}},
         {12, 13, 14, 12, 14, 15}},
        {{{-h, -T, zs}, {-h, 0, zs}, {h, 0, zs}, {h, -T, zs}},
         {0, 0, -1},
         {{0, 0}, {0, T}, {1, T}, {1, 0}},
         {16, 17, 18, 16, 18, 19}},
        {{{h, -T, ze}, {h, 0, ze}, {-h, 0, ze}, {-h, -T, ze}},
         {0, 0, 1},
         {{0, 0}, {0, T}, {1, T}, {1, 0}},
         {20, 21, 22, 20, 22, 23}},
    };
    for (const Face& f : faces) {
        for (int i = 0; i < 4; ++i) {
            mesh->vertices.push_back(f.v[i]);
            mesh->normals.push_back(f.n);
            mesh->uv.push_back(f.uv[i]);
        }
        mesh->indices.insert(mesh->indices.end(), std::begin(f.tri), std::end(f.tri));
    }
    mesh->RecalculateBounds();
    mesh->UploadChanged();
    return mesh;
}

void TerrainGenerator::CreateTerrain(const TerrainDimensions& d, const std::shared_ptr<eng::Material>& material,
                                     eng::Handle<eng::Object>& terrainObject) {
    auto mesh = BuildMesh(d);
    if (eng::Object* old = terrainObject.get()) eng::Destroy(old);
    eng::Object* o = eng::Engine::Current().CreateObject("Terrain");
    o->AddComponent<eng::MeshFilter>()->SetMesh(mesh);
    auto* r = o->AddComponent<eng::MeshRenderer>();
    // Without a material the renderer keeps whatever it was created with.
    if (material) r->SetSharedMaterial(material);
    terrainObject = o;
}
