#pragma once
// Deep copies of object hierarchies: every reflected field is copied, and references that point
// inside the copied hierarchy are remapped to the copies.
#include <memory>

#include "engine/core/Object.h"

namespace eng {

// Copies src and its descendants, detached (no scene, inactive in hierarchy, no hooks run); every
// reflected field is copied, and references to objects and components inside src point at their
// copies.
std::unique_ptr<Object> CloneHierarchy(const Object& src);

}  // namespace eng
