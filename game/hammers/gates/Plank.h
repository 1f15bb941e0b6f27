#pragma once
// One plank guarding a gate: breaks into bodies that fly apart and then disappear.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"

namespace eng {
class Rigidbody;
}
class DisappearAfter;

class Plank : public eng::Component {
public:
    std::vector<eng::Handle<eng::Rigidbody>> rbs;
    std::vector<eng::Handle<DisappearAfter>> disappearAfters;

    void Start() override;
    void Break();

private:
    void Find();
    bool found_ = false;
};

// Holds the authored plank floor size and template; nothing runs from it.
class FloorMaker : public eng::Component {
public:
    eng::Vec2 floorSize{};
    eng::AssetRef<eng::Template> plank;
};
