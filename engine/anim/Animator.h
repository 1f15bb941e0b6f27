#pragma once
// The animator: a component that plays an animator controller on its object and descendants.
// Parameters are set by game code; every frame the animation system advances each layer's state,
// takes the transitions whose conditions hold, fires the clips' events and writes the pose.
//
// Events call the named method on every component of the animator's own object that reflects one
// (r.Method("Release", &Thrower::Release)); they fire once per pass through their time, in time order,
// also when one frame's step covers several loops. Layers of weight 0 fire no events. While a
// transition blends, both of its states advance and fire theirs. An event that stops the animator
// or changes the layer's state ends that layer's events for the frame.
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Pose.h"
#include "engine/core/Component.h"

namespace eng {

struct AnimatorStateInfo {
    std::string name;           // "" when the layer has no such state (no next state)
    float normalizedTime = 0;   // unwrapped: 2.25 is a quarter into the third loop
    float length = 0;           // seconds of one pass at speed 1
    float speed = 1;            // the state's speed
    float speedMultiplier = 1;  // its speed parameter's value (1 without one)
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component, public Animated {
public:
    AssetRef<AnimatorController> controller;
    float speed = 1;
    // Keep states and parameters over a disable; otherwise re-enabling starts the default states.
    bool keepStateOnDisable = false;

    void SetController(std::shared_ptr<AnimatorController> c);

    // Parameters. Unknown names and wrong kinds warn once and change nothing.
    void SetFloat(const std::string& name, float v);
    void SetInteger(const std::string& name, int v);
    void SetBool(const std::string& name, bool v);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name);
    int GetInteger(const std::string& name);
    bool GetBool(const std::string& name);
    bool HasParameter(const std::string& name);

    // States. layer -1 is the first layer that has the state. Play with the default time keeps a
    // state that is already playing and starts another from 0; it cancels a cross-fade.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(const std::string& state, int layer = -1, float normalizedTime = kKeepTime);
    void PlayState(const std::string& state) { Play(state); }  // for events and Invoke by name
    // Blends to the state over normalizedDuration lengths of the current state (or seconds). A
    // cross-fade to the state already playing (or already faded to) is ignored.
    void CrossFade(const std::string& state, float normalizedDuration, int layer = -1, float normalizedTimeOffset = 0);
    void CrossFadeInFixedTime(const std::string& state, float fixedDuration, int layer = -1,
                              float normalizedTimeOffset = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);
    bool HasState(int layer, const std::string& state);

    int layerCount();
    int GetLayerIndex(const std::string& name);
    // The first layer's weight is always 1.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer);

    // Advances by dt seconds (times speed) and writes the pose; the animation system calls it.
    void Evaluate(float dt) override;
    // Restores parameters and states to the controller's defaults and rebinds the channels.
    void Rebind();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        double time = 0;    // seconds of state time, unwrapped
        bool fresh = true;  // not stepped yet: events at the start time fire
    };
    struct LayerRun {
        Playing current, next;
        bool fading = false;
        float fadeDuration = 0;  // seconds
        float fadeElapsed = 0;
        float weight = 1;
        unsigned serial = 0;  // grows on every Play/CrossFade; events stop on a change
    };
    struct Param {
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };

    bool Ready();
    Param* FindParam(const std::string& name, AnimatorParameterType want, bool triggerOk = false);
    const AnimatorLayer* LayerAt(int layer);
    int LayerOf(const std::string& state, int layer);
    // LayerOf, with one warning per unknown state name.
    int LayerOfOrWarn(const std::string& state, int layer);
    float StateSpeed(const AnimatorState& s) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void StartFade(int layer, int state, float seconds, float normalizedOffset);
    // Steps one playing state; false when an event changed the layer or stopped the animator.
    bool StepState(int layer, Playing& p, float dt, bool fireEvents);
    bool ExitTimePassed(const AnimatorTransition& t, const AnimatorState& s, double from, double to, bool fresh) const;
    AnimatorStateInfo InfoOf(const AnimatorLayer& layer, const Playing& p) const;

    AnimatorController* bound_ = nullptr;
    std::vector<Param> params_;
    std::vector<LayerRun> layers_;
    ChannelSet channels_;
    Pose below_, a_, b_;
    std::set<std::string> warned_;
    bool everEnabled_ = false;
};

}  // namespace eng
