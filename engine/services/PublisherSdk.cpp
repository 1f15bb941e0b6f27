/*
 * Stands in for a publisher's analytics service by logging calls as JSON lines and answering them
 * on a later frame. Start, AddReadyListener and the Notify methods record the call and queue any
 * callback with the current frame number. Animate then reports readiness and runs the callbacks
 * whose frame has passed, so callers get their answer asynchronously. Ready listeners wait for
 * Start, but level continuations do not.
 */
#include "engine/services/PublisherSdk.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace eng {

namespace {
const char* TypeName(LevelType) { return "Regular"; }
}  // namespace

long PublisherSdk::Frame() const { return Engine::Current().time().frameCount; }

std::filesystem::path PublisherSdk::logFile() const {
    return logFile_.empty() ? DataFolder::Path() / "analytics.jsonl" : logFile_;
}

// Opens the file for each line in append mode, so earlier entries stay and a line is handed to the
// system as soon as it is written. After one failure, later calls return at once.
void PublisherSdk::Write(const std::string& line) {
    if (logFailed_) return;
    try {
        std::ofstream out(logFile(), std::ios::app);
        if (!out) throw std::runtime_error("cannot open " + logFile().string());
        out << line << '\n';
    } catch (const std::exception& e) {
        // Analytics never stop the game; say so once.
        logFailed_ = true;
        Log::Warning(std::string("Publisher SDK: no analytics log (") + e.what() + ")");
    }
}

// A repeated call is logged but does not move startFrame_, so it can't delay readiness.
void PublisherSdk::Start() {
    Write(json{{"frame", Frame()}, {"call", "Start"}}.dump());
    if (started_) return;
    started_ = true;
    startFrame_ = Frame();
}

// A listener added after readiness is still called, on a later frame.
void PublisherSdk::AddReadyListener(std::function<void()> listener) {
    Write(json{{"frame", Frame()}, {"call", "AddReadyListener"}}.dump());
    readyListeners_.emplace_back(Frame(), std::move(listener));
}

// The continuation is queued and not run here, so the caller finishes its own work before it
// fires.
void PublisherSdk::Notify(const char* call, LevelType type, int level, const std::string& extra,
                          std::function<void()> k) {
    Write(json{{"frame", Frame()}, {"call", call}, {"levelType", TypeName(type)}, {"level", level}, {"extra", extra}}
              .dump());
    pending_.push_back(Pending{Frame(), call, level, std::move(k)});
}

void PublisherSdk::NotifyLevelStarted(LevelType type, int levelNumber, const std::string& extra,
                                      std::function<void()> continuation) {
    Notify("LevelStarted", type, levelNumber, extra, std::move(continuation));
}

void PublisherSdk::NotifyLevelCompleted(LevelType type, int levelNumber, const std::string& extra,
                                        std::function<void()> continuation) {
    Notify("LevelCompleted", type, levelNumber, extra, std::move(continuation));
}

void PublisherSdk::Animate(float) {
    const long now = Frame();
    // Start on frame 10 makes the SDK ready on frame 11 at the earliest.
    if (started_ && !ready_ && now > startFrame_) {
        ready_ = true;
        Write(json{{"frame", now}, {"event", "Ready"}}.dump());
    }
    if (ready_) {
        // Listeners added this frame hear it on the next one; each is called once.
        std::vector<std::function<void()>> due;
        // Due listeners are moved out before any is called, because a listener may add another and
        // change readyListeners_ during the loop.
        std::erase_if(readyListeners_, [&](auto& l) {
            if (l.first >= now) return false;
            due.push_back(std::move(l.second));
            return true;
        });
        for (auto& fn : due)
            if (fn) fn();
    }
    // The same two steps let a continuation call Notify again; that new entry carries the current
    // frame and waits for a later one.
    std::vector<Pending> due;
    std::erase_if(pending_, [&](Pending& p) {
        if (p.frame >= now) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (auto& p : due) {
        // Logged even when the continuation is empty, so a notification still gets its Continue
        // entry.
        Write(json{{"frame", now}, {"event", "Continue"}, {"call", p.call}, {"level", p.level}}.dump());
        if (p.fn) p.fn();
    }
}

LL_ENUM(LevelType, "LevelType", Regular)

}  // namespace eng
