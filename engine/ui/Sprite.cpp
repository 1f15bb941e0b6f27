/*
 * Builds sprites from textures and maps points within a sprite's rect to texture coordinates.
 */
#include "engine/ui/Sprite.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    // The size must be read before the texture pointer is moved away.
    const Rect r{0, 0, float(texture->width()), float(texture->height())};
    return Create(std::move(texture), r);
}

std::shared_ptr<Sprite> Sprite::LoadAsset(const AssetPath& path) {
    auto tex = Texture::LoadAsset(path);
    // Clamping keeps filtering at one edge from picking up the opposite edge.
    tex->wrapMode = WrapMode::Clamp;
    return Create(std::move(tex));
}

Vec2 Sprite::UV(Vec2 f) const {
    const float w = texture ? float(texture->width()) : 1, h = texture ? float(texture->height()) : 1;
    // In a 64-texel-wide texture, a rect at x 16 and 32 wide maps fraction 1 to 0.75.
    return {(rect.x + rect.width * f.x) / w, (rect.y + rect.height * f.y) / h};
}

}  // namespace eng
