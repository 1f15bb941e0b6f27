#pragma once
// Surface look: colour, main texture with offset and scale, opaque or transparent, lit or unlit.
// Content: assets/Materials/Wood.json = {"type": "Material", "fields": {"color": [..], "mainTexture": "Textures/wood"}}.
// Renderers hand out per-object instances (Renderer::material()) so edits do not leak to other users.
#include <memory>

#include "engine/core/Assets.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Texture.h"

namespace eng {

enum class BlendMode { Opaque, Transparent, Additive };

class Material : public Asset {
public:
    Color color = Color::white();
    AssetRef<Texture> mainTexture;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    BlendMode blendMode = BlendMode::Opaque;
    bool lit = true;
    Color emission = Color::black();
    // Higher queues draw later among transparent materials.
    int renderQueue = 0;

    bool transparent() const { return blendMode != BlendMode::Opaque; }
    // A copy with its own identity (an instance), not in the asset cache.
    std::shared_ptr<Material> Clone() const;
};

}  // namespace eng
