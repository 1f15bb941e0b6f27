/*
 * Turns the names in a controller's content into indices and registers the content fields for
 * reflection. Compile walks the layers in order, resolves default states, speed parameters,
 * transition targets and conditions through the two name lookups, and throws at the first bad
 * reference with the file and the place in it. The indices are stored beside the names they came
 * from, so following a transition needs no search. They can be relied on only once Compile has
 * returned normally.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Reflect.h"

namespace eng {

// Compares whole names, case included, from the front. With duplicate names the first state wins
// and the later ones cannot be reached by name; -1 means no match, which Compile turns into an
// error.
int AnimatorLayer::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return int(i);
    return -1;
}

void AnimatorController::Compile() {
    // After one success the content is not looked at again, so names edited later keep their old
    // indices.
    if (compiled_) return;
    const std::string file = "assets/" + assetName() + ".json";
    auto param = [&](const std::string& name, const std::string& place) {
        int i = FindParameter(name);
        if (i < 0) throw ContentError(file, place, "a parameter of this controller (there is no \"" + name + "\")");
        return i;
    };
    // Targets are looked up in the given layer only, so a transition cannot lead into another
    // layer. Parameters belong to the controller and are shared by its layers.
    auto resolve = [&](const AnimatorLayer& layer, AnimatorTransition& t, const std::string& place) {
        t.toIndex = layer.FindState(t.to);
        if (t.toIndex < 0)
            throw ContentError(file, place + "/to", "a state of this layer (there is no \"" + t.to + "\")");
        for (size_t c = 0; c < t.conditions.size(); ++c) {
            auto& cond = t.conditions[c];
            // Places are paths into the content, counted from 0: the first condition on the first
            // transition of the first layer's second state is
            // fields/layers[0]/states[1]/transitions[0]/conditions[0].
            const std::string cplace = place + "/conditions[" + std::to_string(c) + "]";
            cond.parameterIndex = param(cond.parameter, cplace + "/parameter");
            const auto type = parameters[size_t(cond.parameterIndex)].type;
            const bool boolean = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            const bool boolMode = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
            // Kind and mode must agree. A Trigger with Greater compares true with false and
            // throws, and so does a Float with If. The message lists the modes that fit the
            // parameter's type, not the mode that was found.
            if (boolean != boolMode)
                throw ContentError(file, cplace + "/mode",
                                   boolean
                                       ? "\"If\" or \"IfNot\" for a bool or trigger parameter"
                                       : "\"Greater\", \"Less\", \"Equals\" or \"NotEqual\" for a number parameter");
        }
    };
    if (layers.empty()) throw ContentError(file, "fields/layers", "at least one layer");
    for (size_t l = 0; l < layers.size(); ++l) {
        auto& layer = layers[l];
        const std::string lplace = "fields/layers[" + std::to_string(l) + "]";
        // Must come before the default is chosen: an empty defaultState takes index 0 without a
        // lookup, which is valid only if a first state exists.
        if (layer.states.empty()) throw ContentError(file, lplace + "/states", "at least one state");
        layer.defaultIndex = layer.defaultState.empty() ? 0 : layer.FindState(layer.defaultState);
        if (layer.defaultIndex < 0)
            throw ContentError(file, lplace + "/defaultState",
                               "a state of this layer (there is no \"" + layer.defaultState + "\")");
        for (size_t s = 0; s < layer.states.size(); ++s) {
            auto& st = layer.states[s];
            const std::string splace = lplace + "/states[" + std::to_string(s) + "]";
            // Without a name the index stays -1, meaning that no parameter scales the speed.
            if (!st.speedParameter.empty()) {
                st.speedParameterIndex = param(st.speedParameter, splace + "/speedParameter");
                if (parameters[size_t(st.speedParameterIndex)].type != AnimatorParameterType::Float)
                    throw ContentError(file, splace + "/speedParameter", "a float parameter");
            }
            for (size_t t = 0; t < st.transitions.size(); ++t)
                resolve(layer, st.transitions[t], splace + "/transitions[" + std::to_string(t) + "]");
        }
        for (size_t t = 0; t < layer.anyStateTransitions.size(); ++t)
            resolve(layer, layer.anyStateTransitions[t], lplace + "/anyStateTransitions[" + std::to_string(t) + "]");
    }
    // Set last, so that after a throw the next call starts again from the first layer and
    // overwrites whatever indices were already filled in.
    compiled_ = true;
}

LL_ENUM(AnimatorParameterType, "AnimatorParameterType", Float, Int, Bool, Trigger)
LL_ENUM(AnimatorConditionMode, "AnimatorConditionMode", If, IfNot, Greater, Less, Equals, NotEqual)

LL_REFLECT_NAMED(AnimatorParameter, "AnimatorParameter") {
    r.Field("name", &AnimatorParameter::name);
    r.Field("type", &AnimatorParameter::type);
    r.Field("defaultFloat", &AnimatorParameter::defaultFloat);
    r.Field("defaultInt", &AnimatorParameter::defaultInt);
    r.Field("defaultBool", &AnimatorParameter::defaultBool);
}

// parameterIndex is not registered, nor are the other resolved indices in the types below: they
// are derived by Compile and are not content.
LL_REFLECT_NAMED(AnimatorCondition, "AnimatorCondition") {
    r.Field("parameter", &AnimatorCondition::parameter);
    r.Field("mode", &AnimatorCondition::mode);
    r.Field("threshold", &AnimatorCondition::threshold);
}

LL_REFLECT_NAMED(AnimatorTransition, "AnimatorTransition") {
    r.Field("to", &AnimatorTransition::to);
    r.Field("conditions", &AnimatorTransition::conditions);
    r.Field("hasExitTime", &AnimatorTransition::hasExitTime);
    r.Field("exitTime", &AnimatorTransition::exitTime);
    r.Field("duration", &AnimatorTransition::duration);
    r.Field("fixedDuration", &AnimatorTransition::fixedDuration);
    r.Field("offset", &AnimatorTransition::offset);
}

LL_REFLECT_NAMED(AnimatorState, "AnimatorState") {
    r.Field("name", &AnimatorState::name);
    r.Field("clip", &AnimatorState::clip);
    r.Field("speed", &AnimatorState::speed);
    r.Field("speedParameter", &AnimatorState::speedParameter);
    r.Field("transitions", &AnimatorState::transitions);
}

LL_REFLECT_NAMED(AnimatorLayer, "AnimatorLayer") {
    r.Field("name", &AnimatorLayer::name);
    r.Field("weight", &AnimatorLayer::weight);
    r.Field("defaultState", &AnimatorLayer::defaultState);
    r.Field("states", &AnimatorLayer::states);
    r.Field("anyStateTransitions", &AnimatorLayer::anyStateTransitions);
}

LL_REFLECT_NAMED(AnimatorController, "AnimatorController") {
    r.Base<Asset>();
    r.Field("parameters", &AnimatorController::parameters);
    r.Field("layers", &AnimatorController::layers);
}

}  // namespace eng
