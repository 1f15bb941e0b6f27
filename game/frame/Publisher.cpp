#include "game/frame/Publisher.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Statics.h"

namespace BaseAssets {
namespace {
// The desktop build has no publisher service to talk to: the SDK is ready as soon as it starts
// and lets the game go on at once; what it was told is kept for the dump.
struct State {
    bool started = false;
    bool ready = false;
    std::vector<std::function<void()>> listeners;
    nlohmann::json events = nlohmann::json::array();
};
State& S() {
    static State s;
    return s;
}
void Note(const char* what, int level) {
    auto& events = S().events;
    events.push_back({{"event", what}, {"level", level}});
    if (events.size() > 32) events.erase(events.begin());
}
[[maybe_unused]] const bool kRegistered = [] {
    eng::Statics::Register("Publisher", [] {
        return nlohmann::json{{"started", S().started}, {"ready", S().ready}, {"events", S().events}};
    });
    return true;
}();
}  // namespace

void Publisher::Start() {
    State& s = S();
    if (s.started) return;
    s.started = true;
    s.ready = true;
    auto listeners = std::move(s.listeners);
    s.listeners.clear();
    for (auto& l : listeners)
        if (l) l();
}

void Publisher::AddReadyListener(std::function<void()> listener) {
    if (!listener) return;
    if (S().ready) listener();
    else S().listeners.push_back(std::move(listener));
}

void Publisher::LevelStarted(int levelNumber, std::function<void()> continuation) {
    Note("levelStarted", levelNumber);
    if (continuation) continuation();
}

void Publisher::LevelCompleted(int levelNumber, std::function<void()> continuation) {
    Note("levelCompleted", levelNumber);
    if (continuation) continuation();
}

}  // namespace BaseAssets
