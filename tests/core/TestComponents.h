/*
 * Gives the core tests a component that writes its lifecycle hooks and called methods as text
 * lines into one process-wide journal, so a test can compare the exact order of calls. The
 * per-frame hooks only raise counters, which keeps the journal short.
 */
#pragma once
// Small components for the core tests: they record every hook they receive into one shared journal.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace coretest {

std::vector<std::string>& Journal();

class Recorder : public eng::Component {
public:
    std::string label = "r";
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }
    void Count(int n) { Note("Count " + std::to_string(n)); }
    void Scale(float by) { Note("Scale " + std::to_string(by)); }

private:
    // The label is read at the moment of the call, so hooks that run inside AddComponent still log
    // the default, as in "r.Awake".
    void Note(const std::string& hook) { Journal().push_back(label + "." + hook); }
};

// Holds references for remapping tests.
class Linker : public eng::Component {
public:
    eng::Handle<eng::Object> other;
    eng::Handle<Recorder> recorder;
    eng::Handle<eng::Transform> target;
    std::vector<eng::Handle<eng::Object>> list;
    float weight = 1;
};

}  // namespace coretest
