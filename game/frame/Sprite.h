#pragma once
// A picture shown by UI images, named as a packaged asset.
#include <string>

namespace BaseAssets {
using SpriteRef = std::string;
}
