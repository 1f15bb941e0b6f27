#pragma once
// Frame time, as components read it. Inside FixedUpdate, deltaTime is the fixed step.

namespace eng {

struct TimeState {
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // real seconds since start (or --fixed-dt steps)
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    long frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

class Time {
public:
    static float time();
    static float unscaledTime();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float step);
    static long frameCount();
    static float realtimeSinceStartup() { return unscaledTime(); }
};

}  // namespace eng
