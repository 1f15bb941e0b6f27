#pragma once
// Animator controllers: parameters and layers of states with clips and transitions between them.
//
// Content (assets/Animations/Character.json):
//   {"type": "AnimatorController", "fields": {
//     "parameters": [{"name": "Run", "type": "Bool"}, {"name": "RunSpeed", "type": "Float", "defaultFloat": 1}],
//     "layers": [{"name": "Base", "defaultState": "Idle", "states": [
//        {"name": "Idle", "clip": "Animations/Character/Idle",
//         "transitions": [{"to": "Run", "conditions": [{"parameter": "Run", "mode": "If"}], "duration": 0.1}]},
//        {"name": "Run", "clip": "Animations/Character/Run", "speedParameter": "RunSpeed", "transitions": [...]}]}]}}
//
// A state without a clip lasts one second and animates nothing. A transition fires when all its
// conditions hold and, with hasExitTime, when the state's normalised time passes exitTime (each loop
// when exitTime < 1). Its duration is in seconds with fixedDuration, else in lengths of the source
// state. Layers above the first override what is below by their weight.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Assets.h"

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    int parameterIndex = -1;  // resolved by Compile
};

struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0.25f;
    bool fixedDuration = true;
    float offset = 0;  // normalised start time in the destination
    int toIndex = -1;  // resolved by Compile
};

struct AnimatorState {
    std::string name;
    AssetRef<AnimationClip> clip;
    float speed = 1;
    std::string speedParameter;  // a float parameter multiplying speed; "" for none
    std::vector<AnimatorTransition> transitions;
    int speedParameterIndex = -1;  // resolved by Compile

    float length() const { return clip ? clip->length : 1.0f; }
    bool loop() const { return clip ? clip->loop : false; }
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    std::string defaultState;  // "" for the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  // checked before the state's own
    int defaultIndex = 0;                                 // resolved by Compile

    int FindState(std::string_view name) const;
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    // Resolves every name used by states and transitions; throws ContentError naming the first
    // unknown one. Idempotent.
    void Compile();
    int FindParameter(std::string_view name) const;

private:
    bool compiled_ = false;
};

}  // namespace eng
