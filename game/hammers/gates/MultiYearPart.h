#pragma once
// One lane of a year gate: lit by the fill, then taken by running through it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "game/runner/ICollectable.h"

namespace eng {
class Collider;
class Renderer;
}  // namespace eng

class MultiYearPart : public eng::Component, public ICollectable {
public:
    int value = 0;  // years given
    eng::Handle<eng::Renderer> rndr;
    eng::Color activeColor{1, 0.85f, 0.2f, 1};
    eng::Handle<eng::Collider> col;  // authored disabled: only a lit lane can be taken
    bool activated = false;

    void Start() override;
    void Activate();
    void Deactivate();
    void Collect() override;

private:
    void FindParts();
    bool found_ = false;
};
