/*
 * Picks a material, and the particle colour of the same index, from the object's place among its
 * siblings each time it is enabled.
 */
#include "game/sources/JarColorer.h"

#include "engine/core/Reflect.h"
#include "engine/render/ParticleSystem.h"

void JarColorer::OnEnable() {
    if (_colorMaterials.empty()) return;  // nothing to choose from
    // Wraps around: with 3 materials, sibling 4 gets index 1. The empty check above keeps this
    // from dividing by zero.
    const size_t i = size_t(transform().GetSiblingIndex()) % _colorMaterials.size();
    if (eng::Renderer* r = _renderer.get()) r->SetSharedMaterial(_colorMaterials[i].asset);
    if (i >= _colors.size()) return;  // fewer colours than materials: the particles keep theirs
    for (eng::ParticleSystem* ps : object().GetComponentsInChildren<eng::ParticleSystem>(true))
        ps->startColor = _colors[i];
}

LL_REFLECT_NAMED(JarColorer, "JarColorer") {
    r.Base<eng::Component>();
    r.Field("_renderer", &JarColorer::_renderer);
    r.Field("_colors", &JarColorer::_colors);
    r.Field("_colorMaterials", &JarColorer::_colorMaterials);
}
