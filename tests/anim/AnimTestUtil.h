/*
 * Supplies the parts the animation tests are put together from, and the fixture that runs them. A
 * test makes a clip, adds tracks and events to it, wraps it in a state and joins states by
 * transitions with conditions. It then advances the fixture's engine with Steps and reads poses,
 * or the calls the recorder collected.
 */
#pragma once
// Small builders for clips and controllers made in code, and a component that records the events
// it is sent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace animtest {

// Records the animation events it receives, in order.
class EventRecorder : public eng::Component {
public:
    std::vector<std::string> calls;
    void Release() { calls.push_back("Release"); }
    void Reload() { calls.push_back("Reload"); }
    void Note(const std::string& s) { calls.push_back("Note:" + s); }
};

// The cache and the caller share one clip object, so tracks and events added after this call
// belong to the cached clip too.
inline std::shared_ptr<eng::AnimationClip> Clip(const std::string& name, float length, bool loop) {
    auto c = std::make_shared<eng::AnimationClip>();
    c->length = length;
    c->loop = loop;
    eng::Assets::Put(name, c);
    return c;
}

// A position track along x from 0 to `to` over the clip.
inline void MoveX(eng::AnimationClip& c, const std::string& path, float to) {
    eng::ClipTrack t;
    t.path = path;
    t.property = eng::TrackProperty::LocalPosition;
    // The last key is placed at the clip's present length, so the length has to be final before
    // this call.
    t.keys = {{0, {0, 0, 0, 0}}, {c.length, {to, 0, 0, 0}}};
    c.tracks.push_back(t);
}

// Events are kept in the order of the calls, not sorted by time.
inline void AddEvent(eng::AnimationClip& c, float time, const std::string& fn) {
    eng::ClipEvent e;
    e.time = time;
    e.function = fn;
    c.events.push_back(e);
}

// The clip may be null, and an empty speedParameter means the state has none.
inline eng::AnimatorState State(const std::string& name, std::shared_ptr<eng::AnimationClip> clip, float speed = 1,
                                const std::string& speedParameter = "") {
    eng::AnimatorState s;
    s.name = name;
    s.clip.asset = std::move(clip);
    s.speed = speed;
    s.speedParameter = speedParameter;
    return s;
}

inline eng::AnimatorTransition To(const std::string& to, float duration,
                                  std::vector<eng::AnimatorCondition> conditions = {}) {
    eng::AnimatorTransition t;
    t.to = to;
    t.duration = duration;
    t.conditions = std::move(conditions);
    return t;
}

inline eng::AnimatorCondition When(const std::string& p, eng::AnimatorConditionMode m, float threshold = 0) {
    eng::AnimatorCondition c;
    c.parameter = p;
    c.mode = m;
    c.threshold = threshold;
    return c;
}

inline eng::AnimatorParameter Param(const std::string& name, eng::AnimatorParameterType type, float f = 0) {
    eng::AnimatorParameter p;
    p.name = name;
    p.type = type;
    p.defaultFloat = f;
    return p;
}

class AnimFixture : public ::testing::Test {
protected:
    AnimFixture() { eng::Log::SetEcho(false); }
    // Tests reuse clip names, so the cache is emptied to keep one test's clips from reaching the
    // next.
    ~AnimFixture() override { eng::Assets::ClearCache(); }
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    eng::Engine engine;
};

}  // namespace animtest
