#pragma once
// A log slice: pushed aside from the trunk, its splinters burst away at the end of the push, it
// grows back to its own size and then flies onto the band.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"
#include "game/sources/SourcePiece.h"

namespace eng {
class Rigidbody;
}
class CurveMover;
class ForceScript;
class Tree;

class TreePiece : public SourcePiece {
public:
    float pushDistance = 1.5f;
    float pushSpeed = 1;
    eng::Handle<eng::Object> parts;  // the splinters
    eng::Vec3 startScale{1, 1, 1};
    std::vector<eng::Handle<eng::Rigidbody>> rbs;
    eng::Handle<ForceScript> forceScript;
    eng::Handle<CurveMover> curveMover;

    void Init() override;
    void Drop(Source* source, float amount) override;
    void Drop(Tree* source, float amount, int index, int maxIndex);

    // The end of the push.
    void Break(eng::Object* obj);

private:
    eng::Routine BackToOriginalSize();
};
