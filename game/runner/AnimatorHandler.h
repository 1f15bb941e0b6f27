/*
 * Declares a component with two ways into one animator: its own per-frame update, and setters that
 * callers use with parameter names.
 */
#pragma once
// Feeds the run and throw parameters of the character's animator every frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Animator;
}

class AnimatorHandler : public eng::Component {
public:
    void SetValue(const std::string& animationName, float value);
    void Animate(const std::string& animationName, bool state, float speed);
    void Animate(const std::string& animationName, float speed);
    void SmoothSet(const std::string& animationName, float value, float speed);
    float GetAnimationTime();

    void Start() override;
    void Update() override;

    eng::Handle<eng::Animator> animator;
    bool running = false;
    bool canThrow = false;
    // Divisor for the run rate, taken from the movement's forward speed in Start; it stays 1 when
    // no movement is found.
    float baseSpeed = 1;

private:
    void OnRunStart();
};
