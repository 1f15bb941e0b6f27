/*
 * Stores one replaceable function pointer and forwards bounds queries to it; with none set,
 * queries return false and leave out untouched.
 */
#include "engine/core/VisualBounds.h"

namespace eng {

namespace {
VisualBoundsSource& Source() {
    static VisualBoundsSource source = nullptr;
    return source;
}
}  // namespace

void SetVisualBoundsSource(VisualBoundsSource source) { Source() = source; }

bool LocalVisualBounds(const Object& object, Bounds& out) { return Source() && Source()(object, out); }

}  // namespace eng
