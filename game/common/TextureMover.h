#pragma once
// Scrolls the main texture of a renderer's own material.
#include <cstdint>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"
#include "engine/render/Material.h"

namespace eng {
class Renderer;
}

class TextureMover : public eng::Component {
public:
    eng::Handle<eng::Renderer> rndr;
    std::int32_t materialIndex = 0;  // kept for content; the first material is the one moved
    eng::Vec2 movement;
    eng::AssetRef<eng::Material> mat;

    void Start() override;
    void Update() override;
};
