#pragma once
// What the renderer knows of the scene: the enabled cameras, lights, renderers, particle
// systems and lighting settings, registered by the components themselves, plus the 2D draw
// lists that the UI keeps. Holds no GL state: headless runs use it as is.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace eng {

struct DrawRecord;
class Light;
class Renderer;
class ParticleSystem;
class RenderSettings;

// One vertex of UI geometry, in the canvas's space (pixels for screen canvases, world units
// for canvases placed in the world).
struct UIVertex {
    Vec3 position;
    Vec2 uv;
    Color32 color;
};

// A run of triangles sharing a texture.
struct UIDrawCommand {
    const Texture* texture = nullptr;  // null = white
    uint32_t firstIndex = 0, indexCount = 0;
};

// One canvas's geometry, kept between frames and rebuilt by the UI when something on it changed;
// drawn in list order after the scene (screen canvases) or with the scene through camera (world
// canvases).
struct CanvasDrawList {
    bool worldSpace = false;
    int sortingOrder = 0;
    Handle<Camera> camera;  // world canvases: which camera draws them; null = every camera
    int layer = 5;
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIDrawCommand> commands;
    // Names these contents, so that a window uploads them once: 0 = unnamed (upload every time
    // it is drawn); any other value is never given to other contents. Every change through the
    // methods below resets it; whoever fills a list names it when done (NewRevision).
    uint64_t revision = 0;

    void NewRevision() { revision = ++lastRevision_; }
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        revision = 0;
    }
    // Appends a quad (corners counter-clockwise from bottom-left) with the given texture.
    void AddQuad(const Texture* texture, const Vec3 (&corners)[4], const Vec2 (&uvs)[4], Color32 color);
    // Appends triangles; indices are relative to the first vertex given.
    void AddTriangles(const Texture* texture, const std::vector<UIVertex>& verts, const std::vector<uint32_t>& tris);
    // Appends another list's triangles, as if they had been added here one command at a time.
    void Append(const CanvasDrawList& part);

private:
    inline static uint64_t lastRevision_ = 0;
};

class RenderWorld : public System {
public:
    static constexpr int kSystemOrder = SystemOrder::Particles;
    static RenderWorld& Instance() { return Engine::Current().GetSystem<RenderWorld>(); }

    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<Renderer*> renderers;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<RenderSettings*> settings;
    // Kept by the UI between frames, brought up to date when a window draws.
    std::vector<CanvasDrawList> canvasLists;

    // Set by the UI: fills canvasLists for this frame. The window calls it just before drawing,
    // so headless runs never build UI geometry.
    std::function<void()> buildCanvases;

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        // Order kept: the first registered camera is the fallback main camera.
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + long(i));
                return;
            }
    }

    // Cameras ordered by depth (stable among equal depths), enabled ones only.
    std::vector<Camera*> SortedCameras() const;
    Light* sun() const;

    void Animate(float dt) override;  // particles

    // Frame statistics of the last drawn frame (set by the GL backend).
    struct Stats {
        int drawCalls = 0, instances = 0, triangles = 0;
        int shadowMapsDrawn = 0;  // shadow maps drawn this frame (0 when none had to change)
        // Data sent to the GPU this frame: meshes and textures new or changed, canvas lists
        // whose contents changed (kept lists only; particles stream every frame).
        int meshUploads = 0, textureUploads = 0, canvasUploads = 0;
    } stats;
    // When set, a window appends what each frame draws (see DrawRecord.h); null the rest of the time.
    DrawRecord* record = nullptr;
};

}  // namespace eng
