#pragma once
// The planks guarding an obstacle gate: each strike breaks the front plank, and the gate opens to
// strikes and collection once none are left.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/frame/CallbackList.h"

namespace eng {
class Collider;
class Image;
}  // namespace eng
class Plank;

class PlankManager : public eng::Component {
public:
    std::vector<eng::Handle<Plank>> planks;  // broken from the front
    eng::Handle<eng::Object> ui;             // the plank progress display
    eng::Handle<eng::Image> fill;
    eng::Handle<eng::Collider> col;
    int startCount = 0;
    BaseAssets::CallbackList<> OnAllBreaked;

    bool HavePlanks() const { return !planks.empty(); }

    void Start() override;
    void GetHit();

private:
    bool counted_ = false;
};
