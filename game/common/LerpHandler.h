#pragma once
// Runs value lerps as timed routines, feeding every intermediate value to a callback. The value for
// t >= 1 is never delivered; callers that must land on the end value do so in onValueEnd.
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

class LerpHandler : public eng::Component {
public:
    static LerpHandler* Instance();

    void Awake() override;
    void OnDestroy() override;

    void StartLerp(float start, float end, float speed, std::function<void(float)> onValueChange);
    void StartLerp(float start, float end, float speed, std::function<void(float)> onValueChange,
                   std::function<void()> onValueEnd);
    void StartLerp(eng::Vec3 start, eng::Vec3 end, float speed, std::function<void(eng::Vec3)> onValueChange);

private:
    eng::Routine LerpFloat(float start, float end, float speed, std::function<void(float)> onValueChange,
                           std::function<void()> onValueEnd);
    eng::Routine LerpVector(eng::Vec3 start, eng::Vec3 end, float speed, std::function<void(eng::Vec3)> onValueChange);
};
