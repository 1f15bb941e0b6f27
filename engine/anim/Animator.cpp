/*
 * Runs a controller's state machine, one LayerRun per layer, and writes the blended pose to the
 * object. Ready binds the controller when first needed and again when it changes; the parameter,
 * state and layer calls pass through it, since params_ and layers_ follow the bound controller's
 * own order. Evaluate first steps the layers in turn (time, events, then a transition or the
 * running fade) and then builds the pose from the bottom layer up. Event handlers may call back
 * into this object during the stepping, so bound_ and each layer's serial show whether a step may
 * go on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace eng {

// ---- binding ------------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller.asset = std::move(c);
    // Forces a rebind on next use, even for the controller already bound, so states and parameters
    // start over.
    bound_ = nullptr;
}

bool Animator::Ready() {
    if (!controller) return false;
    // Comparing pointers also catches code that assigned the controller field directly.
    if (bound_ != controller.get()) Rebind();
    return true;
}

void Animator::Rebind() {
    bound_ = nullptr;
    if (!controller) return;
    AnimatorController& c = *controller;
    c.Compile();
    params_.clear();
    for (const auto& p : c.parameters) params_.push_back(Param{p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    layers_.assign(c.layers.size(), LayerRun{});
    for (size_t i = 0; i < c.layers.size(); ++i) {
        layers_[i].current = Playing{c.layers[i].defaultIndex, 0, true};
        // The bottom layer counts fully whatever the content says; a weight of 1.5 elsewhere
        // becomes 1.
        layers_[i].weight = i == 0 ? 1.0f : std::clamp(c.layers[i].weight, 0.0f, 1.0f);
    }
    // Every clip binds now, so rest values are the authored placement, not some clip's pose.
    channels_.Reset(object());
    for (auto& layer : c.layers)
        for (auto& s : layer.states)
            if (s.clip) channels_.Bind(*s.clip);
    bound_ = &c;
}

void Animator::Awake() { Ready(); }

void Animator::OnEnable() {
    AnimationSystem::Instance().Add(this);
    // A re-enable starts over from the default states and values; layer weights set by code stay.
    if (everEnabled_ && !keepStateOnDisable && bound_) {
        const AnimatorController& c = *bound_;
        for (size_t i = 0; i < params_.size(); ++i) {
            const auto& p = c.parameters[i];
            params_[i] = Param{p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
        }
        for (size_t i = 0; i < layers_.size(); ++i) {
            layers_[i].current = Playing{c.layers[i].defaultIndex, 0, true};
            layers_[i].fading = false;
            // Without this, a handler that disables and enables the animator would go unnoticed by
            // the StepState that called it, as isActiveAndEnabled is true again by then.
            layers_[i].serial++;
        }
    }
    everEnabled_ = true;
}

void Animator::OnDisable() {
    if (AnimationSystem* s = Engine::FindSystem<AnimationSystem>()) s->Remove(this);
}

// ---- parameters ---------------------------------------------------------------------------------

Animator::Param* Animator::FindParam(const std::string& name, AnimatorParameterType want, bool triggerOk) {
    // The result points into params_ and holds until the next Rebind. Null covers no controller,
    // an unknown name and a wrong kind, so setters do nothing and getters return zero or false.
    if (!Ready()) return nullptr;
    const int i = bound_->FindParameter(name);
    if (i < 0) {
        // The prefix keeps parameter, kind and state warnings apart in the set that event names
        // also share.
        if (warned_.insert("param:" + name).second) Log::Warning("Animator: parameter \"" + name + "\" does not exist");
        return nullptr;
    }
    Param& p = params_[size_t(i)];
    if (p.type != want && !(triggerOk && p.type == AnimatorParameterType::Trigger)) {
        if (warned_.insert("kind:" + name).second)
            Log::Warning("Animator: parameter \"" + name + "\" is of another kind");
        return nullptr;
    }
    return &p;
}

void Animator::SetFloat(const std::string& name, float v) {
    if (Param* p = FindParam(name, AnimatorParameterType::Float)) p->f = v;
}
void Animator::SetInteger(const std::string& name, int v) {
    if (Param* p = FindParam(name, AnimatorParameterType::Int)) p->i = v;
}
void Animator::SetBool(const std::string& name, bool v) {
    // Also accepts a trigger, which keeps its pending flag in the same b.
    if (Param* p = FindParam(name, AnimatorParameterType::Bool, true)) p->b = v;
}
void Animator::SetTrigger(const std::string& name) {
    // Evaluate clears the flag only when it takes a transition that tests it, so a trigger set
    // during a fade waits.
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger)) p->b = false;
}
float Animator::GetFloat(const std::string& name) {
    Param* p = FindParam(name, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}
int Animator::GetInteger(const std::string& name) {
    Param* p = FindParam(name, AnimatorParameterType::Int);
    return p ? p->i : 0;
}
bool Animator::GetBool(const std::string& name) {
    Param* p = FindParam(name, AnimatorParameterType::Bool, true);
    return p && p->b;
}
bool Animator::HasParameter(const std::string& name) { return Ready() && bound_->FindParameter(name) >= 0; }

// ---- states and layers --------------------------------------------------------------------------

const AnimatorLayer* Animator::LayerAt(int layer) {
    if (!Ready() || layer < 0 || size_t(layer) >= layers_.size()) return nullptr;
    return &bound_->layers[size_t(layer)];
}

int Animator::LayerOf(const std::string& state, int layer) {
    if (!Ready()) return -1;
    // A negative layer means search from the bottom; the first layer with the state wins.
    if (layer >= 0) {
        const AnimatorLayer* l = LayerAt(layer);
        return l && l->FindState(state) >= 0 ? layer : -1;
    }
    for (size_t i = 0; i < bound_->layers.size(); ++i)
        if (bound_->layers[i].FindState(state) >= 0) return int(i);
    return -1;
}

int Animator::LayerOfOrWarn(const std::string& state, int layer) {
    const int li = LayerOf(state, layer);
    if (li < 0 && Ready() && warned_.insert("state:" + state).second)
        Log::Warning("Animator: no state \"" + state + "\"");
    return li;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    const int li = LayerOfOrWarn(state, layer);
    if (li < 0) return;
    LayerRun& L = layers_[size_t(li)];
    const AnimatorLayer& def = bound_->layers[size_t(li)];
    const int si = def.FindState(state);
    // Tells a StepState whose event handler made this call to stop.
    L.serial++;
    // Already playing this state alone: its time runs on. With a fade running, or from another
    // state, kKeepTime starts at 0.
    if (normalizedTime == kKeepTime && !L.fading && L.current.state == si) return;
    L.fading = false;
    const float nt = normalizedTime == kKeepTime ? 0.0f : normalizedTime;
    L.current = Playing{si, double(nt) * def.states[size_t(si)].length(), true};
}

void Animator::StartFade(int layer, int state, float seconds, float normalizedOffset) {
    LayerRun& L = layers_[size_t(layer)];
    const AnimatorState& to = bound_->layers[size_t(layer)].states[size_t(state)];
    Playing dest{state, double(normalizedOffset) * to.length(), true};
    // A zero duration switches at once, so a running fade has a fadeDuration above zero.
    if (seconds <= 0) {
        L.current = dest;
        L.fading = false;
        return;
    }
    L.next = dest;
    L.fading = true;
    L.fadeDuration = seconds;
    L.fadeElapsed = 0;
}

void Animator::CrossFade(const std::string& state, float normalizedDuration, int layer, float normalizedTimeOffset) {
    const int li = LayerOfOrWarn(state, layer);
    if (li < 0) return;
    LayerRun& L = layers_[size_t(li)];
    const AnimatorLayer& def = bound_->layers[size_t(li)];
    const AnimatorState& from = def.states[size_t(L.fading ? L.next.state : L.current.state)];
    // The duration is a share of the state being left: 0.25 of a 2 s state fades for 0.5 s.
    // Passing li keeps the second lookup on the same layer.
    CrossFadeInFixedTime(state, normalizedDuration * from.length(), li, normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(const std::string& state, float fixedDuration, int layer,
                                    float normalizedTimeOffset) {
    const int li = LayerOfOrWarn(state, layer);
    if (li < 0) return;
    LayerRun& L = layers_[size_t(li)];
    const int si = bound_->layers[size_t(li)].FindState(state);
    // Already in this state or fading to it, so a call repeated every frame does not restart
    // anything.
    if (L.fading ? L.next.state == si : L.current.state == si) return;
    L.serial++;
    // An interrupted fade continues from the state it was fading to.
    if (L.fading) L.current = L.next;
    L.fading = false;
    StartFade(li, si, fixedDuration, normalizedTimeOffset);
}

AnimatorStateInfo Animator::InfoOf(const AnimatorLayer& layer, const Playing& p) const {
    AnimatorStateInfo info;
    if (p.state < 0) return info;
    const AnimatorState& s = layer.states[size_t(p.state)];
    info.name = s.name;
    info.length = s.length();
    // The whole part counts loops: 2.5 s into a 1 s state gives 2.5, not 0.5.
    info.normalizedTime = info.length > 0 ? float(p.time / info.length) : 0.0f;
    info.speed = s.speed;
    info.speedMultiplier = s.speedParameterIndex >= 0 ? params_[size_t(s.speedParameterIndex)].f : 1.0f;
    info.loop = s.loop();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    const AnimatorLayer* l = LayerAt(layer);
    return l ? InfoOf(*l, layers_[size_t(layer)].current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
    const AnimatorLayer* l = LayerAt(layer);
    if (!l || !layers_[size_t(layer)].fading) return {};
    return InfoOf(*l, layers_[size_t(layer)].next);
}

bool Animator::IsInTransition(int layer) { return LayerAt(layer) && layers_[size_t(layer)].fading; }

bool Animator::HasState(int layer, const std::string& state) {
    const AnimatorLayer* l = LayerAt(layer);
    return l && l->FindState(state) >= 0;
}

int Animator::layerCount() { return Ready() ? int(layers_.size()) : 0; }

int Animator::GetLayerIndex(const std::string& name) {
    if (!Ready()) return -1;
    for (size_t i = 0; i < bound_->layers.size(); ++i)
        if (bound_->layers[i].name == name) return int(i);
    return -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer <= 0 || !LayerAt(layer)) return;
    layers_[size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) { return LayerAt(layer) ? layers_[size_t(layer)].weight : 0.0f; }

// ---- stepping -----------------------------------------------------------------------------------

float Animator::StateSpeed(const AnimatorState& s) const {
    // Animator::speed is not in here: Evaluate has already put it into dt.
    return s.speed * (s.speedParameterIndex >= 0 ? params_[size_t(s.speedParameterIndex)].f : 1.0f);
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const Param& p = params_[size_t(c.parameterIndex)];
        const float v = p.type == AnimatorParameterType::Int ? float(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    // Only the chosen transition's triggers are cleared; one that was not taken leaves its own
    // set.
    for (const auto& c : t.conditions) {
        Param& p = params_[size_t(c.parameterIndex)];
        if (p.type == AnimatorParameterType::Trigger) p.b = false;
    }
}

bool Animator::ExitTimePassed(const AnimatorTransition& t, const AnimatorState& s, double from, double to,
                              bool fresh) const {
    const double len = s.length();
    if (len <= 0) return true;
    const double nf = from / len, nt = to / len, e = t.exitTime;
    // From one up the test stays true once reached: exitTime 2 holds from the end of the second
    // loop on.
    if (e >= 1) return nt >= e;
    // Below one the exit point comes round once per loop.
    double k = std::max(0.0, std::ceil(nf - e));
    // k is the first loop whose exit point is not before nf. With e = 0.75, a step from 1.7 to 1.8
    // gives k = 1 and 1.75 passes; one from 0.8 to 1.2 also gives 1, and 1.75 is not reached. A
    // point exactly at nf belonged to the previous step, unless the state has just begun.
    if (e + k == nf && !fresh) k += 1;
    return e + k <= nt;
}

// Returns false when an event handler changed what this layer plays, or ended or disabled the
// animator; p may then no longer be valid, and the caller must check before going on.
bool Animator::StepState(int layer, Playing& p, float dt, bool fireEvents) {
    const AnimatorState& s = bound_->layers[size_t(layer)].states[size_t(p.state)];
    const double from = p.time;
    p.time += double(dt) * StateSpeed(s);
    const double to = p.time;
    const bool fresh = p.fresh;
    p.fresh = false;
    if (!fireEvents || !s.clip || s.clip->events.empty()) return true;

    std::shared_ptr<AnimationClip> clip = s.clip.asset;  // an event may swap the controller
    Handle<Animator> self(this);
    const unsigned serial = layers_[size_t(layer)].serial;
    const AnimatorController* bound = bound_;
    bool stopped = false;
    clip->ForEachEvent(from, to, fresh, [&](const ClipEvent& e) {
        FireAnimationEvent(object(), e, warned_);
        // The order matters: self before members, and bound_ before layers_, because a new
        // controller may have fewer layers.
        if (!self || !isActiveAndEnabled() || bound_ != bound || layers_[size_t(layer)].serial != serial) {
            stopped = true;
            return false;
        }
        return true;
    });
    return !stopped;
}

void Animator::Evaluate(float dt) {
    if (!Ready()) return;
    // Holds the controller for the whole call, since a handler may replace it while its states and
    // transitions are still in use.
    std::shared_ptr<AnimatorController> keep = controller.asset;
    Handle<Animator> self(this);
    dt *= speed;

    for (size_t li = 0; li < layers_.size(); ++li) {
        const int l = int(li);
        // A layer at weight 0 still advances and takes transitions, but silently.
        const bool events = li == 0 || layers_[li].weight > 0;
        auto interrupted = [&] { return !self || !isActiveAndEnabled() || bound_ != keep.get(); };
        if (!layers_[li].fading) {
            // Saved for ExitTimePassed, as StepState moves the time and clears fresh.
            const double from = layers_[li].current.time;
            const bool fresh = layers_[li].current.fresh;
            if (!StepState(l, layers_[li].current, dt, events)) {
                // Leaves altogether if the animator is gone, disabled or rebound; otherwise just
                // this layer is done for the frame.
                if (interrupted()) return;
                continue;  // an event played another state: it starts from there next frame
            }
            LayerRun& L = layers_[li];
            const AnimatorLayer& def = bound_->layers[li];
            const AnimatorState& st = def.states[size_t(L.current.state)];
            auto fires = [&](const AnimatorTransition& t) {
                if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire forever
                // With an exit time below one, the conditions must hold in the very step that
                // crosses it.
                return ConditionsHold(t) && (!t.hasExitTime || ExitTimePassed(t, st, from, L.current.time, fresh));
            };
            const AnimatorTransition* chosen = nullptr;
            // Any-state transitions go first, and within a list the first that fires wins.
            // Skipping the current state keeps one whose condition stays true from restarting its
            // target each frame.
            for (const auto& t : def.anyStateTransitions)
                if (t.toIndex != L.current.state && fires(t)) {
                    chosen = &t;
                    break;
                }
            if (!chosen)
                for (const auto& t : st.transitions)
                    if (fires(t)) {
                        chosen = &t;
                        break;
                    }
            if (chosen) {
                ConsumeTriggers(*chosen);
                const float sp = std::fabs(StateSpeed(st));
                // A relative duration is a share of the state's played length: 0.25 of 2 s at
                // speed 2 is 0.25 s. Near speed 0 the length is taken unscaled.
                const float seconds = chosen->fixedDuration ? chosen->duration
                                                            : chosen->duration * st.length() / (sp > 1e-4f ? sp : 1.0f);
                StartFade(l, chosen->toIndex, seconds, chosen->offset);
            }
        } else {
            // Both states keep running during a fade, and no transition is looked for until it
            // ends.
            if (!StepState(l, layers_[li].current, dt, events) || !StepState(l, layers_[li].next, dt, events)) {
                if (interrupted()) return;
                continue;
            }
            LayerRun& L = layers_[li];
            // Absolute, so the fade also finishes when speed is negative.
            L.fadeElapsed += std::fabs(dt);
            if (L.fadeElapsed >= L.fadeDuration) {
                L.current = L.next;
                L.fading = false;
            }
        }
    }

    // Pose: rest values, then each layer over what is below it by its weight.
    const size_t n = channels_.size();
    below_.values.resize(n);
    // below_ starts at rest and collects the result of the layers so far.
    for (size_t c = 0; c < n; ++c) below_.values[c] = channels_.rest(int(c));
    for (size_t li = 0; li < layers_.size(); ++li) {
        const LayerRun& L = layers_[li];
        const float w = li == 0 ? 1.0f : L.weight;
        if (w <= 0) continue;
        const AnimatorLayer& def = bound_->layers[li];
        a_.Reset(n);
        b_.Reset(n);
        const AnimatorState& cur = def.states[size_t(L.current.state)];
        if (cur.clip) channels_.Sample(*cur.clip, L.current.time, a_);
        float t = 0;
        if (L.fading) {
            const AnimatorState& nx = def.states[size_t(L.next.state)];
            if (nx.clip) channels_.Sample(*nx.clip, L.next.time, b_);
            t = L.fadeDuration > 0 ? std::clamp(L.fadeElapsed / L.fadeDuration, 0.0f, 1.0f) : 1.0f;
        }
        for (size_t c = 0; c < n; ++c) {
            if (!a_.has[c] && !b_.has[c]) continue;
            const int ch = int(c);
            // A state that leaves a channel alone shows what lies below, so a fade between a clip
            // with the channel and one without it blends with that value.
            const Vec4 va = a_.has[c] ? a_.values[c] : below_.values[c];
            Vec4 v = va;
            if (L.fading) v = channels_.Blend(ch, va, b_.has[c] ? b_.values[c] : below_.values[c], t);
            below_.values[c] = li == 0 ? v : channels_.Blend(ch, below_.values[c], v, w);
        }
    }
    // Writes every bound channel, so one that no playing clip animates returns to rest, and values
    // other code set on it are overwritten.
    for (size_t c = 0; c < n; ++c) channels_.Write(int(c), below_.values[c]);
}

LL_REFLECT_NAMED(Animator, "Animator") {
    r.Base<Component>();
    r.Field("controller", &Animator::controller);
    r.Field("speed", &Animator::speed);
    r.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
    r.Method("SetTrigger", &Animator::SetTrigger);
    r.Method("ResetTrigger", &Animator::ResetTrigger);
    // Calls by name reach PlayState under the name Play.
    r.Method("Play", &Animator::PlayState);
}

}  // namespace eng
