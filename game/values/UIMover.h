#pragma once
// Flies one reward icon along a randomly bent quadratic path in real time, tinting it on the way.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vec3.h"

namespace eng {
class Image;
class Sprite;
}  // namespace eng

class UIMover : public eng::Component {
public:
    eng::AnimationCurve speedCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
    eng::Gradient colorOverTime;
    eng::Handle<eng::Transform> tr;
    bool active = false;
    eng::Handle<eng::Image> img;
    eng::Vec3 start{}, end{}, mid{};
    float duration = 1;
    std::function<void()> onReached;
    float r = 400;  // greatest sideways offset of the bend, pixels
    float t = 0;

    void Init();
    void StartMove(eng::Vec3 start, eng::Vec3 end, float duration, std::shared_ptr<eng::Sprite> icon,
                   std::function<void()> onReached);
    void Move();
};
