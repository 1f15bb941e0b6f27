/*
 * Copies a material field by field into a new object, so a field added to Material must be added
 * here too.
 */
#include "engine/render/Material.h"

namespace eng {

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->mainTexture = mainTexture;
    m->mainTextureOffset = mainTextureOffset;
    m->mainTextureScale = mainTextureScale;
    m->blendMode = blendMode;
    m->lit = lit;
    m->emission = emission;
    m->renderQueue = renderQueue;
    return m;
}

}  // namespace eng
