#pragma once

namespace eng {

// Classic 2D gradient noise mapped to 0..1: exactly 0.5 on integer lattice points, smooth
// (C2 fade), deterministic and repeating every 256 units along both axes.
float PerlinNoise(float x, float y);

}  // namespace eng
