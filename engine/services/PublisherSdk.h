#pragma once
// Stand-in for the publisher's SDK: start it, hear once that it is ready, and report levels started
// and completed, each answered by a continuation. It answers like a quick real one: ready on the
// frame after Start, each continuation on the frame after its call (in the animate step). Every call
// and every answer is appended as one JSON line to analytics.jsonl in the data folder.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

enum class LevelType { Regular };

class PublisherSdk final : public System {
public:
    static constexpr int kSystemOrder = SystemOrder::Sdk;
    static PublisherSdk& Instance() { return Engine::Current().GetSystem<PublisherSdk>(); }

    void Start();
    // Called once, when the SDK is ready (on the next frame if it is already).
    void AddReadyListener(std::function<void()> listener);
    void NotifyLevelStarted(LevelType type, int levelNumber, const std::string& extra,
                            std::function<void()> continuation);
    void NotifyLevelCompleted(LevelType type, int levelNumber, const std::string& extra,
                              std::function<void()> continuation);

    bool started() const { return started_; }
    bool ready() const { return ready_; }
    // Where the lines go; the data folder's analytics.jsonl unless set.
    void SetLogFile(std::filesystem::path file) { logFile_ = std::move(file); }
    std::filesystem::path logFile() const;

    void Animate(float dt) override;

private:
    struct Pending {
        long frame;  // the frame it was asked in
        std::string call;
        int level;
        std::function<void()> fn;
    };
    void Notify(const char* call, LevelType type, int level, const std::string& extra, std::function<void()> k);
    void Write(const std::string& line);
    long Frame() const;

    bool started_ = false, ready_ = false;
    long startFrame_ = 0;
    std::vector<std::pair<long, std::function<void()>>> readyListeners_;
    std::vector<Pending> pending_;
    std::filesystem::path logFile_;
    bool logFailed_ = false;
};

}  // namespace eng
