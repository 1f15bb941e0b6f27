#pragma once
// The numbered blocks of the end-game field: each strike knocks its number down by the damage, and
// at zero it pays its starting number in money and shrinks away.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/common/IHitable.h"

namespace eng {
class Text;
}
class ScaleAnimation;

// Anything laid out on the end-game field from a template and given its value.
class EndGameItem : public eng::Component {
public:
    virtual void Init(int value) = 0;
};

class Block : public EndGameItem, public IHitable {
public:
    int value = 0;
    int baseValue = 0;
    eng::Handle<eng::Text> textMesh;
    eng::Handle<ScaleAnimation> popUp;
    eng::Handle<ScaleAnimation> scaleDown;
    // Set when the block pays; a broken block that is still shrinking ignores later strikes, so
    // that it never pays twice.
    bool broken = false;

    void Init(int value) override;
    void OnHit(float damage) override;
    void OnHit(float damage, eng::Vec3 hitPosition) override;

private:
    void Break();
    void UpdateText();
};
