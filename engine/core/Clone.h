#pragma once
// Deep copies of object hierarchies: every reflected field is copied, and references that point
// inside the copied hierarchy are remapped to the copies.
#include <memory>
#include <unordered_map>

#include "engine/core/Object.h"

namespace eng {

using RemapTable = std::unordered_map<const Live*, Live*>;

// Copies src and its descendants, detached (no scene, inactive in hierarchy, no hooks run).
// remap receives source -> copy for every object and component.
std::unique_ptr<Object> CloneHierarchy(const Object& src, RemapTable& remap);

// Copies every reflected field of src into dst (same class), remapping references through remap.
void CopyFields(const Component& src, Component& dst, const RemapTable& remap);

}  // namespace eng
