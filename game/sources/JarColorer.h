#pragma once
// Gives each jar of a row its own colour by its place among its siblings, and tints the jar's
// particles to match.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

class JarColorer : public eng::Component {
public:
    eng::Handle<eng::Renderer> _renderer;
    std::vector<eng::Color> _colors;
    std::vector<eng::AssetRef<eng::Material>> _colorMaterials;

    void OnEnable() override;
};
