#pragma once
// A picture shown by UI images, named as a packaged asset.
#include "engine/core/Assets.h"
#include "engine/ui/Sprite.h"

namespace BaseAssets {
using SpriteRef = eng::AssetRef<eng::Sprite>;
}
