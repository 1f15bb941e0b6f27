#pragma once
#include <cstdint>

namespace Pellwick {

// Stored as its 32-bit value; Length is the number of kinds, never a kind of its own.
enum class ResourceType : std::int32_t { Brick = 0, Paint = 1, Wood = 2, Metal = 3, Glass = 4, Stone = 5, Length = 6 };

}  // namespace Pellwick
