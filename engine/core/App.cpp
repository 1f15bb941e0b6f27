/*
 * Turns the command line into AppOptions and runs the game from them to an exit status. RunApp
 * answers help and version itself and otherwise calls Run under GuardedStatus, which turns
 * exceptions into a status. Run drives an AppSession: Start once, Step until it returns false,
 * then Finish. The three share AppSession::State, and Step and Finish use its engine unchecked, so
 * they may follow only a Start that returned no status. The window and driver factories have to be
 * set before Start, which asks for them when the options need them.
 */
#include "engine/core/App.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Dump.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/StartTimes.h"
#include "engine/core/WorkMeter.h"
#include "engine/math/Random.h"

#ifndef LL_VERSION
// Used only when the build does not define LL_VERSION itself.
#define LL_VERSION "0.1.0"
#endif

namespace eng {

namespace {
// A static inside a function is made at the first call, so a factory can be set even from another
// source file's static initializer. Until then the slot holds an empty function, which Start tests
// for.
WindowFactory& FactorySlot() {
    static WindowFactory f;
    return f;
}

DriverFactory& DriverSlot() {
    static DriverFactory f;
    return f;
}

// 64 bits on every platform: long has only 32 on wasm32, too few for a seed up to 4294967295.
bool ParseInt(const std::string& s, std::int64_t& out) {
    // The whole text has to be the number: "12x" stops at the x and fails, and so do an empty
    // string, a leading space and a plus sign. On failure `out` keeps its old value, which Start
    // relies on for --scene.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
bool ParseFloat(const std::string& s, float& out) {
    // Without this test an empty string would pass, since strtof stops at its start, which is also
    // its end.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // isfinite turns away "inf" and "nan", which strtof reads as numbers, and values too large for
    // a float, such as 1e50.
    return end == s.c_str() + s.size() && std::isfinite(out);
}
}  // namespace

void Platform::SetWindowFactory(WindowFactory factory) { FactorySlot() = std::move(factory); }
const WindowFactory& Platform::windowFactory() { return FactorySlot(); }
void Platform::SetDriverFactory(DriverFactory factory) { DriverSlot() = std::move(factory); }
const DriverFactory& Platform::driverFactory() { return DriverSlot(); }

const char* VersionText() { return "lumberlane " LL_VERSION; }

// The limits named here are written out by hand; change them together with the checks in
// ParseCommandLine.
std::string UsageText() {
    return "usage: lumberlane [options]\n"
           "  --headless          run with no window and no display (null renderer)\n"
           "  --frames N          quit after N frames\n"
           "  --fixed-dt S        every frame advances game and real time by S seconds without waiting\n"
           "                      for the clock (default 1/60 when headless)\n"
           "  --seed N            seed of the random source (default 0)\n"
           "  --data-dir DIR      persistent data folder (default $XDG_DATA_HOME/lumberlane)\n"
           "  --scene INDEX|FILE  first scene: a build index or a scene asset such as Scenes/Demo\n"
           "  --window WxH        window size in pixels, each from 16 to 16384 (default 720x1280)\n"
           "  --input FILE        replay an input script\n"
           "  --record FILE       write live input as an input script\n"
           "  --screenshot FILE   write a PNG of the last frame\n"
           "  --screenshot-at N:FILE  write a PNG of frame N (may be given again for more frames)\n"
           "  --dump FILE         write the state at exit as JSON (with every log message of the run)\n"
           "  --dump-at N:FILE    write the state after frame N (may be given again for more frames)\n"
           "  --debug             turn on the game's debug tools (DEV panel, debug log) for this run\n"
           "  --autoplay          the game plays itself: taps PLAY, steers, builds the house, goes on\n"
           "  --levels N          with --autoplay: quit after N finished levels\n"
           "  --report FILE       with --autoplay: write one JSON line per finished level (won or lost\n"
           "                      and why, seconds, money and materials earned, house and upgrade costs)\n"
           "  --buy-upgrades      with --autoplay: at the menu, buy the cheapest upgrade while money pays it\n"
           "  --work-times        at exit, print the mean and slowest work per frame (engine step and\n"
           "                      render submit, in ms, without the wait for the display)\n"
           "  --frame-profile     time each part of the engine's step (each system, each hook pass) and\n"
           "                      print their means per frame at exit, slowest first\n"
           "  --start-times       once the first frame is on screen, print how long each part of the start\n"
           "                      took (video, window, GL context, programs, scene, first frame), in ms\n"
           "  --pace HZ           start a frame every 1/HZ seconds, waiting for the clock in between as a\n"
           "                      display would (without it a headless run goes frame after frame)\n"
           "  --version           print the version\n"
           "  --help              print this text\n";
}

// Stops at the first error and returns it in the result instead of throwing. A repeated option
// overwrites its earlier value, except --screenshot-at and --dump-at, which collect.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    AppOptions& o = r.options;
    auto fail = [&](std::string message) {
        r.ok = false;
        r.error = std::move(message) + " (see --help)";
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--debug") {
            o.debug = true;
            continue;
        }
        // Takes the next argument whatever it looks like, so "--frames --headless" fails as a bad
        // number. Moving i also keeps the loop from reading the value as an option; `a` still
        // refers to the option's own name, which the messages use.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--buy-upgrades")
            o.buyUpgrades = true;
        else if (a == "--work-times")
            o.workTimes = true;
        else if (a == "--frame-profile")
            o.frameProfile = true;
        else if (a == "--start-times")
            o.startTimes = true;
        else if (a == "--pace") {
            std::int64_t n = 0;
            if (!value(v)) return fail("--pace needs a number of frames a second");
            if (!ParseInt(v, n) || n < 1 || n > 1000)
                return fail("--pace takes a whole number of frames a second from 1 to 1000, such as 60, not \"" + v + "\"");
            o.pace = int(n);
        }
        else if (a == "--levels") {
            std::int64_t n = 0;
            if (!value(v)) return fail("--levels needs a number of levels");
            if (!ParseInt(v, n) || n < 1)
                return fail("--levels takes a whole number of levels, 1 or more, not \"" + v + "\"");
            o.levels = n;
        } else if (a == "--version")
            o.version = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--frames") {
            std::int64_t n = 0;
            if (!value(v)) return fail("--frames needs a number of frames");
            if (!ParseInt(v, n) || n < 1)
                return fail("--frames takes a whole number of frames, 1 or more, not \"" + v + "\"");
            o.frames = n;
        } else if (a == "--fixed-dt") {
            float s = 0;
            if (!value(v)) return fail("--fixed-dt needs a time step in seconds");
            // Zero has to be refused: Step reads a fixedDt of 0 as "measure the clock".
            if (!ParseFloat(v, s) || s <= 0 || s > 1)
                return fail("--fixed-dt takes seconds between 0 and 1, such as 0.0166667, not \"" + v + "\"");
            o.fixedDt = s;
        } else if (a == "--seed") {
            std::int64_t n = 0;
            if (!value(v)) return fail("--seed needs a number");
            // The upper limit is the largest 32-bit unsigned value, so the cast below loses
            // nothing.
            if (!ParseInt(v, n) || n < 0 || n > 4294967295)
                return fail("--seed takes a whole number from 0 to 4294967295, not \"" + v + "\"");
            o.seed = unsigned(n);
            o.seedGiven = true;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a build index or a scene asset name");
            o.scene = v;
        } else if (a == "--window") {
            if (!value(v)) return fail("--window needs a size such as 720x1280");
            // The first x splits the size: "720x1280" gives "720" and "1280", while "720x1280x2"
            // leaves "1280x2", which ParseInt refuses. The npos test comes first, so the substr
            // calls run only when there is an x.
            const auto x = v.find('x');
            std::int64_t w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 16384 || h > 16384)
                return fail("--window takes WIDTHxHEIGHT in pixels, each from 16 to 16384, such as 720x1280, not \"" +
                            v + "\"");
            o.windowWidth = int(w);
            o.windowHeight = int(h);
        } else if (a == "--screenshot-at" || a == "--dump-at") {
            std::int64_t n = 0;
            if (!value(v)) return fail(a + " needs FRAME:FILE, such as 300:shot.png");
            // Only the first colon splits, so a file name may hold more of them: "300:a:b.png" is
            // frame 300 and "a:b.png". "300:" has no file and is refused.
            const auto c = v.find(':');
            if (c == std::string::npos || !ParseInt(v.substr(0, c), n) || n < 1 || c + 1 >= v.size())
                return fail(a + " takes FRAME:FILE with a frame of 1 or more, such as 300:out.png, not \"" + v + "\"");
            auto& list = a == "--screenshot-at" ? o.screenshotsAt : o.dumpsAt;
            list.push_back({n, v.substr(c + 1)});
            // Step walks this list with a single index that only moves forward, so it must be in
            // frame order. The stable sort keeps entries for the same frame in the order they were
            // given.
            std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return x.frame < y.frame; });
        } else if (a == "--report") {
            if (!value(v) || v.empty()) return fail("--report needs a file name");
            o.report = v;
        } else if (a == "--input" || a == "--record" || a == "--screenshot" || a == "--dump") {
            if (!value(v) || v.empty()) return fail(a + " needs a file name");
            (a == "--input" ? o.input : a == "--record" ? o.record : a == "--screenshot" ? o.screenshot : o.dump) = v;
        } else {
            return fail("unknown option \"" + a + "\"");
        }
    }
    // Checked after the loop because options come in any order: --levels may stand before
    // --autoplay.
    if (o.levels && !o.autoplay) return fail("--levels counts the autoplay's levels; add --autoplay");
    if (o.report && !o.autoplay) return fail("--report describes the autoplay's levels; add --autoplay");
    if (o.buyUpgrades && !o.autoplay) return fail("--buy-upgrades tells the autoplay what to do; add --autoplay");
    return r;
}

namespace {

// Reads the scene names whose positions are the build indexes of --scene. A malformed list throws
// a ContentError naming the bad entry, such as scenes[2], and GuardedStatus turns that into exit
// status 1.
std::vector<std::string> ReadBuildList() {
    const AssetPath p = Assets::Resolve("build");
    json doc = ReadJsonFile(p.file, "assets/build.json");
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array() || doc["scenes"].empty())
        throw ContentError("assets/build.json", "", "{\"scenes\": [\"Scenes/Loading\", ...]} with at least one scene");
    std::vector<std::string> list;
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const json& s = doc["scenes"][i];
        if (!s.is_string())
            throw ContentError("assets/build.json", "scenes[" + std::to_string(i) + "]", "a scene asset name");
        list.push_back(s.get<std::string>());
    }
    return list;
}

// Replaces the file's contents. If it cannot be opened, the stream is already failed, the write
// does nothing and the result is false.
bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

}  // namespace

// What Start builds and Step and Finish use. Members are destroyed in reverse order, so the engine
// goes before the window and the driver; keep it declared after them.
struct AppSession::State {
    AppOptions o;
    std::vector<ScriptEvent> script;
    std::ofstream record;
    std::unique_ptr<FrameDriver> driver;
    std::unique_ptr<WindowBackend> window;
    std::unique_ptr<Engine> engine;
    // Seconds a frame advances; 0 means the time is measured from `last`.
    float fixedDt = 0;
    std::chrono::steady_clock::time_point last;
    // First entries of the script, screenshot and dump lists not yet handled.
    size_t next = 0, nextShot = 0, nextDump = 0;
    // Set when a screenshot or dump of a given frame could not be written. The run goes on, and
    // Finish returns 1 for it.
    bool atFailed = false;
    std::optional<int> status;  // set once the run is over
};

AppSession::AppSession(const AppOptions& options) : s_(std::make_unique<State>()) { s_->o = options; }
// Defined here, where State is complete, as the unique_ptr needs the full type to delete it.
AppSession::~AppSession() = default;

// Returns an exit status when the run cannot begin, or nothing when Step may be called. Bad input
// and record files and a missing autoplay are found before a window is opened. Unusable options or
// files give 2, a missing window 1.
std::optional<int> AppSession::Start() {
    const AppOptions& o = s_->o;
    // The data folder and the seed are set before the engine exists and the first scene loads, so
    // whatever these read or draw already follows the options.
    if (o.dataDir) DataFolder::Set(*o.dataDir);
    Random::Global().Seed(o.seed);
    // Only the dump reads the kept messages; a long session without one keeps none.
    Log::SetKeep(bool(o.dump));

    std::vector<ScriptEvent>& script = s_->script;
    if (o.input) {
        // With an error code is_directory does not throw; a missing path counts as no folder and
        // is reported by the open below. Folders need their own test because some platforms let a
        // stream open one.
        std::error_code ec;
        if (std::filesystem::is_directory(*o.input, ec)) {
            std::cerr << "lumberlane: the input script " << o.input->string()
                      << " is a folder; give a file with one event a line\n";
            return 2;
        }
        std::ifstream in(*o.input, std::ios::binary);
        if (!in) {
            std::cerr << "lumberlane: cannot read the input script " << o.input->string() << "\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        // Caught here so that a bad script gives status 2; left to GuardedStatus it would give 1.
        try {
            script = ParseInputScript(text.str(), o.input->string());
        } catch (const std::exception& e) {
            std::cerr << "lumberlane: " << e.what() << "\n";
            return 2;
        }
    }
    std::ofstream& record = s_->record;
    if (o.record) {
        record.open(*o.record, std::ios::binary | std::ios::trunc);
        if (!record) {
            std::cerr << "lumberlane: cannot write the input record " << o.record->string() << "\n";
            return 2;
        }
        record << "# recorded input: frame event [x y]\n";
    }

    if (o.autoplay) {
        if (!Platform::driverFactory()) {
            std::cerr << "lumberlane: this build has no autoplay\n";
            return 2;
        }
        DriverOptions d;
        // Without --levels the driver gets 0, a value the command line itself refuses.
        d.levels = o.levels.value_or(0);
        d.report = o.report ? o.report->string() : std::string();
        d.buyUpgrades = o.buyUpgrades;
        s_->driver = Platform::driverFactory()(d);
    }

    StartTimes::Mark("launch");
    std::unique_ptr<WindowBackend>& window = s_->window;
    if (!o.headless) {
        if (!Platform::windowFactory()) {
            std::cerr << "lumberlane: this build has no window backend; run with --headless\n";
            return 1;
        }
        window = Platform::windowFactory()(WindowOptions{o.windowWidth, o.windowHeight});
        if (!window) {
            std::cerr << "lumberlane: could not open a window (is a display available? try --headless)\n";
            return 1;
        }
    }
    // Step calls Screenshot on the window without testing it, so a run with --screenshot-at and no
    // window must end here.
    if ((o.screenshot || !o.screenshotsAt.empty()) && !window) {
        std::cerr << "lumberlane: --screenshot needs a window; leave out --headless\n";
        return 2;
    }

    s_->engine = std::make_unique<Engine>();
    Engine& engine = *s_->engine;
    // Without a window the --window size still sets the screen size the engine sees.
    engine.screenWidth = window ? window->width() : o.windowWidth;
    engine.screenHeight = window ? window->height() : o.windowHeight;
    engine.debugRequested = o.debug;
    engine.profileFrames = o.frameProfile;
    // Must come before the scene is chosen: the index check and the name lookup below both read
    // this list.
    engine.SetBuildList(ReadBuildList());

    // An empty --scene leaves the index at 0, the first scene of the list. Text that is wholly a
    // number is taken as an index, so "-1" is reported as out of range and not as a missing asset.
    std::int64_t index = 0;
    if (o.scene.empty() || ParseInt(o.scene, index)) {
        if (index < 0 || index >= std::int64_t(engine.buildList().size())) {
            std::cerr << "lumberlane: --scene " << o.scene << " is not a build index (the build list has "
                      << engine.buildList().size() << " scenes, 0 to " << engine.buildList().size() - 1 << ")\n";
            return 2;
        }
        engine.LoadScene(int(index));
    } else {
        if (!Assets::Exists(o.scene)) {
            std::cerr << "lumberlane: --scene " << o.scene << ": no such scene asset ("
                      << Assets::Resolve(o.scene).file.string() << ")";
            // Scenes live under Scenes/: "Level 1" means "Scenes/Level 1".
            if (o.scene.rfind("Scenes/", 0) != 0 && Assets::Exists("Scenes/" + o.scene))
                std::cerr << "; did you mean --scene \"Scenes/" << o.scene << "\"?";
            std::cerr << "\n";
            return 2;
        }
        // Stays -1 for a scene that exists as an asset but is not in the build list. If a name is
        // listed twice, the later index is used.
        int buildIndex = -1;
        for (size_t i = 0; i < engine.buildList().size(); ++i)
            if (engine.buildList()[i] == o.scene) buildIndex = int(i);
        engine.LoadSceneFile(o.scene, buildIndex);
    }
    engine.FlushLoads();
    StartTimes::Mark("scene");

    // --fixed-dt wins with or without a window. Otherwise a window gives 0, so Step measures the
    // clock, and a headless run advances 1/60 s a frame however fast it goes.
    s_->fixedDt = o.fixedDt.value_or(window ? 0.0f : 1.0f / 60.0f);
    s_->last = std::chrono::steady_clock::now();
    return std::nullopt;
}

// Runs one frame: input from the script, the window and the driver, then the engine's step, then
// the picture and the files due at this frame. Returns false when the run is over; a window that
// ends it in PumpEvents does so before the frame is stepped.
bool AppSession::Step() {
    State& st = *s_;
    const AppOptions& o = st.o;
    Engine& engine = *st.engine;
    const auto& script = st.script;
    const auto& window = st.window;
    const auto& driver = st.driver;
    // The number of the frame about to run, counted from 1. Script events up to this number go in
    // before the step, so an event for frame 5 is seen by step 5.
    const long frame = engine.time().frameCount + 1;
    while (st.next < script.size() && script[st.next].frame <= frame) engine.input().Push(script[st.next++].event);
    if (window && !window->PumpEvents(engine.input())) return false;
    if (driver) driver->BeforeFrame(engine);
    float dt = st.fixedDt;
    if (dt <= 0) {
        const auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<float>(now - st.last).count();
        // Stored before the correction below, so the second frame is measured from the first one's
        // real start.
        st.last = now;
        // The first frame has no frame before it to measure from, and a clock that has not moved
        // would give a step of 0; both count as 1/60 s.
        if (frame == 1 || dt <= 0) dt = 1.0f / 60.0f;
    }
    // The measured work starts after the window's events and the driver's turn, so neither counts.
    const double workStart = WorkMeter::NowMs();
    engine.Step(dt);
    const double stepEnd = WorkMeter::NowMs();
    // Written with this frame's number, the one the script test above compares, so a replay pushes
    // the events before the same step.
    if (st.record)
        for (const auto& e : engine.input().frameEvents()) st.record << FormatScriptEvent({frame, e}) << "\n";
    if (frame == 1) StartTimes::Mark("first step");
    if (window) window->Present(engine);
    // The first value is the engine's step alone, the second the step, the input record and
    // Present together.
    WorkMeter::Global().Record(stepEnd - workStart, WorkMeter::NowMs() - workStart);
    if (frame == 1) {
        StartTimes::Mark(window ? "first draw" : "first frame");
        if (o.startTimes) std::cerr << "lumberlane: start: " << StartTimes::Report() << std::endl;
    }
    // Comes after Present, so the picture holds this frame. A failed write is reported and the
    // loop goes on to the next entry.
    for (; st.nextShot < o.screenshotsAt.size() && o.screenshotsAt[st.nextShot].frame <= frame; ++st.nextShot)
        if (!window->Screenshot(o.screenshotsAt[st.nextShot].file)) {
            std::cerr << "lumberlane: could not write the screenshot " << o.screenshotsAt[st.nextShot].file.string()
                      << "\n";
            st.atFailed = true;
        }
    for (; st.nextDump < o.dumpsAt.size() && o.dumpsAt[st.nextDump].frame <= frame; ++st.nextDump)
        if (!WriteText(o.dumpsAt[st.nextDump].file, DumpState(engine).dump(2) + "\n")) {
            std::cerr << "lumberlane: could not write the dump " << o.dumpsAt[st.nextDump].file.string() << "\n";
            st.atFailed = true;
        }
    // The end is tested last, so the final frame is still drawn and its screenshots and dumps
    // written: --frames 300 stops after frame 300 has run.
    if (engine.input().quitRequested()) return false;
    if (o.frames && frame >= *o.frames) return false;
    if (driver && driver->Finished()) return false;
    return true;
}

// Prints the reports asked for, writes the final screenshot and dump, and returns the exit status.
// The window and engine are still alive here, so both files show the last state of the run.
int AppSession::Finish() {
    State& st = *s_;
    const AppOptions& o = st.o;
    Engine& engine = *st.engine;
    const auto& window = st.window;
    const auto& driver = st.driver;
    if (driver && !driver->Summary().empty()) std::cerr << "lumberlane: " << driver->Summary() << "\n";
    if (o.workTimes) {
        const WorkMeter& m = WorkMeter::Global();
        // At least 1, so a run that ended before its first frame does not divide by zero.
        const double n = double(std::max<std::size_t>(m.frames(), 1));
        // Built in a stream of its own, so the fixed format and precision do not stay set on
        // std::cerr.
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(3);
        line << "lumberlane: work per frame over " << m.frames() << " frames: mean " << m.totalMs() / n
             << " ms (engine step " << m.totalStepMs() / n << " ms), slowest " << m.maxMs() << " ms\n";
        std::cerr << line.str();
    }
    if (o.frameProfile) {
        // Every timed part of the step with its mean per frame, slowest first.
        const double n = double(std::max<long>(engine.time().frameCount, 1));
        std::vector<std::pair<std::string, double>> parts(engine.frameTimes().begin(), engine.frameTimes().end());
        std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(4);
        line << "lumberlane: frame profile over " << engine.time().frameCount << " frames (ms a frame):";
        // The times are totals in seconds: 1.2 s over 600 frames prints as 2.0000 ms a frame.
        for (size_t i = 0; i < parts.size(); ++i)
            line << (i ? ", " : " ") << parts[i].first << " " << parts[i].second * 1000.0 / n;
        std::cerr << line.str() << "\n";
    }

    // The driver's own status stands unless a file could not be written; each such failure
    // replaces it with 1.
    int status = driver ? driver->ExitStatus() : 0;
    if (st.atFailed) status = 1;
    if (o.screenshot && window && !window->Screenshot(*o.screenshot)) {
        std::cerr << "lumberlane: could not write the screenshot " << o.screenshot->string() << "\n";
        status = 1;
    }
    if (o.dump && !WriteText(*o.dump, DumpState(engine).dump(2) + "\n")) {
        std::cerr << "lumberlane: could not write the dump " << o.dump->string() << "\n";
        status = 1;
    }
    return status;
}

namespace {

int Run(const AppOptions& o) {
    AppSession session(o);
    // A run that could not begin returns at once; Finish must be skipped, as there may be no
    // engine.
    if (const auto early = session.Start()) return *early;
    // Paced, a frame starts every 1/pace seconds, as under a display's refresh (the browser's page
    // is paced so by its animation frames): the work then meets the caches and the processor as a
    // played game's does, not warm from the frame just before.
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(o.pace ? 1.0 / *o.pace : 0.0));
    auto next = std::chrono::steady_clock::now();
    while (session.Step()) {
        if (!o.pace) continue;
        // The next start is counted from the last planned one, not from the wake-up, so small
        // oversleeps do not add up. At 60 Hz a frame of 10 ms waits about 6.7 ms; one of 40 ms is
        // late and moves the plan to now.
        next += period;
        const auto now = std::chrono::steady_clock::now();
        if (next < now) next = now;  // a late frame starts the next one at once, without catching up
        std::this_thread::sleep_until(next);
    }
    return session.Finish();
}

}  // namespace

// Help goes before version when both are given, and neither reads any content or opens a window.
int RunApp(const AppOptions& o) {
    if (o.help) {
        std::cout << UsageText();
        return 0;
    }
    if (o.version) {
        std::cout << VersionText() << "\n";
        return 0;
    }
    return GuardedStatus([&] { return Run(o); });
}

// An exception leaving Run destroys the session on its way, so the engine and window are gone
// before the message is printed. C++ takes the first handler that fits, so ContentError must stay
// ahead of std::exception to keep its own wording. Anything not derived from these passes through.
int GuardedStatus(const std::function<int()>& part) {
    try {
        return part();
    } catch (const ContentError& e) {
        std::cerr << "lumberlane: content error: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "lumberlane: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace eng
