/*
 * Builds the UI draw lists and answers the renderer's questions about the registered scene
 * components. The CanvasDrawList methods append geometry and extend the last command while the
 * texture stays the same, which keeps draw calls few without changing the draw order. RenderWorld
 * picks cameras and the main light from its lists and steps the particle systems.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

namespace eng {

void CanvasDrawList::AddQuad(const Texture* texture, const Vec3 (&corners)[4], const Vec2 (&uvs)[4], Color32 color) {
    revision = 0;
    if (commands.empty() || commands.back().texture != texture)
        commands.push_back({texture, uint32_t(indices.size()), 0});
    // Indices are absolute within the list: a second quad has base 4 and adds 4, 5, 6, 4, 6, 7.
    const uint32_t base = uint32_t(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    commands.back().indexCount += 6;
}

void CanvasDrawList::AddTriangles(const Texture* texture, const std::vector<UIVertex>& verts,
                                  const std::vector<uint32_t>& tris) {
    // Leaves before touching anything, so the revision stays valid and no empty command is added.
    if (tris.empty()) return;
    revision = 0;
    if (commands.empty() || commands.back().texture != texture)
        commands.push_back({texture, uint32_t(indices.size()), 0});
    const uint32_t base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    for (uint32_t i : tris) indices.push_back(base + i);
    commands.back().indexCount += uint32_t(tris.size());
}

// The part must be a different list, as its vertices are inserted while this one grows.
void CanvasDrawList::Append(const CanvasDrawList& part) {
    revision = 0;
    const uint32_t base = uint32_t(vertices.size()), firstIndex = uint32_t(indices.size());
    vertices.insert(vertices.end(), part.vertices.begin(), part.vertices.end());
    for (uint32_t i : part.indices) indices.push_back(base + i);
    for (const UIDrawCommand& cmd : part.commands) {
        if (cmd.indexCount == 0) continue;
        // Ranges shift by the indices already here: with 12 present, a command starting at 6 now
        // starts at 18.
        if (commands.empty() || commands.back().texture != cmd.texture)
            commands.push_back({cmd.texture, firstIndex + cmd.firstIndex, 0});
        commands.back().indexCount += cmd.indexCount;
    }
}

// Sorts a copy, because the order of cameras itself decides the fallback main camera.
std::vector<Camera*> RenderWorld::SortedCameras() const {
    std::vector<Camera*> out;
    for (Camera* c : cameras)
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// On equal intensity the light registered first wins; null without lights.
Light* RenderWorld::sun() const {
    Light* best = nullptr;
    for (Light* l : lights)
        if (!best || l->intensity > best->intensity) best = l;
    return best;
}

void RenderWorld::Animate(float dt) {
    // Copy: a system may be disabled by another's side effects (none today, but cheap to guard).
    const std::vector<ParticleSystem*> systems = particleSystems;
    for (ParticleSystem* p : systems) p->Simulate(dt);
}

}  // namespace eng
