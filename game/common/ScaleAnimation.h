#pragma once
// Plays a scale curve on its object (pop-ups, shrink-aways) and reports the end of the run.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Curve.h"
#include "engine/math/Vec3.h"

namespace eng {
class Transform;
}

class ScaleAnimation : public eng::Component {
public:
    bool runOnEnable = false;
    // Scale factor over seconds; the last key's time is the length of a run.
    eng::AnimationCurve scaleCurve;
    eng::Handle<eng::Transform> tr;
    std::function<void()> onFinish;
    eng::Event onFinishEvent;
    bool animating = false;

    void Start() override;
    void OnDisable() override;

    // Each form is dropped while a run is under way (its callback is never called).
    void Run();
    void Run(std::function<void()> callback);
    void Run(const eng::AnimationCurve& curve, std::function<void()> callback);

private:
    eng::Routine ScaleRoutine();
    eng::Vec3 startScale_{1, 1, 1};
};
