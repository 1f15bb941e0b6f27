/*
 * Gives building parts their materials once, as the component wakes. One setter draws a slot for
 * each child from a weighted table; the other applies a single material across its subtree.
 */
#include "game/construction/MaterialSetters.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"

// The limits are cumulative: 39 gives slot 0, 40 gives 1, 79 gives 2 and 80 gives 3.
int BrickMaterialRandomizer::Pick(int r) {
    if (r < 40) return 0;
    if (r < 60) return 1;
    if (r < 80) return 2;
    return 3;
}

void BrickMaterialRandomizer::Awake() {
    const int children = transform().childCount();
    if (children == 0) return;
    // Checked before the loop because Pick can return 3, which would index past a shorter list.
    if (_materials.size() < 4) {
        eng::Log::Error("BrickMaterialRandomizer " + object().Path() + ": needs four materials");
        return;
    }
    for (int i = 0; i < children; ++i) {
        const int slot = Pick(eng::Random::Global().Range(0, 100));
        eng::Transform* child = transform().GetChild(i);
        eng::Transform* part = child->childCount() > 0 ? child->GetChild(0) : nullptr;
        eng::Renderer* renderer = part ? part->object().GetComponent<eng::Renderer>() : nullptr;
        // The first child without a renderer ends the loop: children before it keep their new
        // material, later ones are left untouched.
        if (!renderer) {
            eng::Log::Error("BrickMaterialRandomizer " + child->object().Path() + ": no renderer on its first child");
            return;
        }
        renderer->SetSharedMaterial(_materials[size_t(slot)].asset);
    }
}

void ChildrenMaterial::Awake() {
    if (!_material) return;
    for (eng::Renderer* renderer : object().GetComponentsInChildren<eng::Renderer>())
        if (renderer->enabled()) renderer->SetSharedMaterial(_material.asset);
}

LL_REFLECT_NAMED(BrickMaterialRandomizer, "BrickMaterialRandomizer") {
    r.Base<eng::Component>();
    r.Field("_materials", &BrickMaterialRandomizer::_materials);
}
LL_REFLECT_NAMED(ChildrenMaterial, "ChildrenMaterial") {
    r.Base<eng::Component>();
    r.Field("_material", &ChildrenMaterial::_material);
}
