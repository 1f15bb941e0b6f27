#pragma once
// The game executable's command line and main loop.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AppOptions {
    bool headless = false;
    std::optional<std::int64_t> frames;
    std::optional<float> fixedDt;
    unsigned seed = 0;
    bool seedGiven = false;
    std::optional<std::filesystem::path> dataDir;
    std::string scene;  // build index or scene file; "" = index 0
    int windowWidth = 720, windowHeight = 1280;
    std::optional<std::filesystem::path> input, record, screenshot, dump;
    // Pictures and dumps of chosen frames during the run (--screenshot-at, --dump-at), in frame order.
    struct FrameFile {
        std::int64_t frame = 0;
        std::filesystem::path file;
    };
    std::vector<FrameFile> screenshotsAt, dumpsAt;
    bool version = false, help = false;
    bool debug = false;          // the game's debug tools for this run
    bool autoplay = false;       // the game plays itself through the finger
    std::optional<std::int64_t> levels;  // with --autoplay: quit after this many finished levels
    std::optional<std::filesystem::path> report;  // with --autoplay: one JSON line per finished level
    bool buyUpgrades = false;                     // with --autoplay: buy what the money pays at the menu
    bool workTimes = false;  // print the frames' own work time (step and render submit) at exit
    bool frameProfile = false;  // time each part of the engine's step and print the means at exit
    bool startTimes = false;    // print the parts of the start once the first frame is on screen
    std::optional<int> pace;    // frames a second to wait for between frames (headless runs too)
};

struct ParseResult {
    bool ok = true;
    std::string error;  // what is wrong and how to fix it
    AppOptions options;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
const char* VersionText();

// Runs the game; returns the process exit status.
int RunApp(const AppOptions& options);

// The same run one frame at a time, for a host that owns the loop (the browser page calls Step from
// its animation frames). RunApp is Start, Step until false, Finish.
class AppSession {
public:
    explicit AppSession(const AppOptions& options);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;
    // Opens the window and loads the first scene; the exit status when the run ends before a frame.
    std::optional<int> Start();
    // One frame: input, the step, the picture; false once the run is over.
    bool Step();
    // After the last frame: the final screenshot and dump; the exit status.
    int Finish();

private:
    struct State;
    std::unique_ptr<State> s_;
};

// Runs part of the app and turns what it throws into the exit status 1 and a message (content
// errors named as such).
int GuardedStatus(const std::function<int()>& part);

}  // namespace eng
