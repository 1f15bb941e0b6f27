#pragma once
// Easing functions: progress 0..1 in, eased progress out (0 at 0 and 1 at 1; the Back and Elastic
// kinds overshoot in between).
namespace eng {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
};

float Evaluate(Ease ease, float t);

}  // namespace eng
