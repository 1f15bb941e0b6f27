#pragma once
// The local-space box around what draws an object, for modules that must not depend on the
// renderer: physics fits a collider added at run time to it. The renderer installs the source
// when it loads; without one (a test without rendering), objects have no visual bounds.
#include "engine/math/Bounds.h"

namespace eng {

class Object;

// Fills `out` with the bounds of the object's own visual in its local space; false when it has none.
using VisualBoundsSource = bool (*)(const Object& object, Bounds& out);

void SetVisualBoundsSource(VisualBoundsSource source);
bool LocalVisualBounds(const Object& object, Bounds& out);

}  // namespace eng
