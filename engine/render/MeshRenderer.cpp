/*
 * Manages a renderer's material slots and computes world bounds for mesh renderers. Slots start
 * out shared, and instanced_ records by index which ones already hold the renderer's own copy.
 * Asking for a material to edit makes the copies, while setting shared materials clears the flags.
 * At start-up it also hands physics a way to read an object's mesh bounds.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/VisualBounds.h"
#include "engine/render/RenderWorld.h"

namespace eng {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) materials.emplace_back();
    materials[0].asset = std::move(m);
    // Forgets the old copy, so the next material() call clones the new material instead of editing
    // the shared one.
    if (!instanced_.empty()) instanced_[0] = false;
}

Material* Renderer::material() {
    if (materials.empty()) materials.push_back(AssetRef<Material>{std::make_shared<Material>()});
    // Goes through GetMaterials, so asking for the first material gives every slot its own copy.
    auto mats = GetMaterials();
    return mats[0];
}

std::vector<Material*> Renderer::GetMaterials() {
    instanced_.resize(materials.size(), false);
    std::vector<Material*> out;
    for (size_t i = 0; i < materials.size(); ++i) {
        if (!instanced_[i]) {
            // Cloned on first request only; later calls return the same copy and keep earlier
            // edits. An empty slot gets a default material, so the list holds no null pointers.
            // The slots keep ownership of what is returned.
            materials[i].asset = materials[i] ? materials[i]->Clone() : std::make_shared<Material>();
            instanced_[i] = true;
        }
        out.push_back(materials[i].get());
    }
    return out;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials.clear();
    for (auto& m : list) materials.push_back(AssetRef<Material>{std::move(m)});
    instanced_.assign(materials.size(), false);
}

void Renderer::OnEnable() { RenderWorld::Add(RenderWorld::Instance().renderers, this); }
void Renderer::OnDisable() { RenderWorld::Remove(RenderWorld::Instance().renderers, this); }

MeshFilter* MeshRenderer::filter() const {
    // Looked up until one is found, then reused, so frequent bounds() calls skip the component
    // search.
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    return filter_.get();
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* f = filter();
    const Mesh* mesh = f ? f->sharedMesh() : nullptr;
    const Mat4& m = transform().localToWorldMatrix();
    // Without a mesh the result is a box of zero size at the object's position.
    if (!mesh) return Bounds{m.GetPosition(), {}};
    const Bounds& b = mesh->bounds();
    // Transformed box: centre moves, extents by the absolute matrix.
    const Vec3 c = m.MultiplyPoint3x4(b.center);
    Vec3 e{};
    for (int row = 0; row < 3; ++row)
        e[row] =
            std::abs(m(row, 0)) * b.extents.x + std::abs(m(row, 1)) * b.extents.y + std::abs(m(row, 2)) * b.extents.z;
    return Bounds{c, e};
}

}  // namespace eng

namespace {
// Physics fits a collider added at run time to the object's own mesh.
bool MeshBounds(const eng::Object& o, eng::Bounds& out) {
    const auto* filter = o.GetComponent<eng::MeshFilter>();
    const eng::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) return false;
    out = mesh->bounds();
    return true;
}
// The comma expression installs the callback while static variables are initialised; the constant
// itself just gives that call a place to run.
[[maybe_unused]] const bool kMeshBoundsInstalled = (eng::SetVisualBoundsSource(&MeshBounds), true);
}  // namespace
