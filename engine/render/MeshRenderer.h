#pragma once
// What draws a mesh: the filter names the mesh, the renderer its materials (one per sub-mesh),
// shadows and the outline highlight.
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshFilter : public Component {
public:
    AssetRef<Mesh> mesh;
    Mesh* sharedMesh() const { return mesh.get(); }
    void SetMesh(std::shared_ptr<Mesh> m) { mesh.asset = std::move(m); }
};

class Renderer : public Component {
public:
    std::vector<AssetRef<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    // Draws an outline around the object (selection and hit feedback).
    bool highlight = false;
    Color highlightColor{1, 0.85f, 0.2f, 1};
    float highlightWidth = 3;  // pixels

    // The first material as shared with other renderers (no copy).
    Material* sharedMaterial() const { return materials.empty() ? nullptr : materials[0].get(); }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own instance of the first material: made on first use, so changing it
    // affects only this renderer.
    Material* material();
    // Own instances of every slot.
    std::vector<Material*> GetMaterials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> list);

    // World-space box around the drawn mesh.
    virtual Bounds bounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<bool> instanced_;  // which slots already hold an instance of their own
};

class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    // Cached on enable; a filter added later is looked up on demand.
    MeshFilter* filter() const;

private:
    mutable Handle<MeshFilter> filter_;
};

}  // namespace eng
