#pragma once
// A picture for UI images: a texture and the part of it to show (in texels, origin bottom-left).
// "Sprites/coin" loads assets/Sprites/coin.png as a sprite over the whole texture.
#include <memory>

#include "engine/core/Assets.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace eng {

class Sprite : public Asset {
public:
    static constexpr const char* kExtension = ".png";
    static std::shared_ptr<Sprite> LoadAsset(const AssetPath& path);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    std::shared_ptr<Texture> texture;
    Rect rect;  // texels

    // uv of a point given as a fraction of the sprite rect.
    Vec2 UV(Vec2 fraction) const;
};

}  // namespace eng
