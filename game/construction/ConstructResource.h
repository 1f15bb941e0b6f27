#pragma once
// One placeable piece of a building. Inside a floor of a constructor it stays hidden until placed;
// anywhere else it counts as placed from the start.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/construction/ResourceValue.h"

namespace eng {
class Renderer;
class Animator;
class Rigidbody;
}  // namespace eng

class ConstructResource : public eng::Component {
public:
    std::vector<eng::Handle<eng::Renderer>> _renderers;
    Pellwick::ResourceType _resourceType = Pellwick::ResourceType::Brick;
    eng::Handle<eng::Transform> _jumpTarget;
    eng::Handle<eng::Animator> _animator;
    eng::Handle<eng::Rigidbody> _rigidbody;
    bool _isItPlaced = false;

    Pellwick::ResourceType ResourceType() const { return _resourceType; }
    // What flies into place: the jump target, or the piece itself when it has none.
    eng::Transform& JumpTarget() const;

    void ActivateRenderers();
    void PlayAnimation();

    // Every kind but paint falls apart under physics at the final stage.
    static bool IsDemolishable(Pellwick::ResourceType type) { return type != Pellwick::ResourceType::Paint; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Routine Demolish();
    const void* finalToken_ = nullptr;
};
