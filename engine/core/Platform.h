#pragma once
// The seam between the app loop and a window: the render module provides the real one (SDL2 and
// OpenGL); headless runs have none. Kept narrow so the same scene runs in a test and on a desk.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Engine;
class InputState;

struct WindowOptions {
    int width = 720, height = 1280;
    std::string title = "Lumberlane";
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // Feeds this frame's input events; returns false once the user closed the window.
    virtual bool PumpEvents(InputState& input) = 0;
    // Draws the engine's scene (cameras, canvases) and presents the frame.
    virtual void Present(Engine& engine) = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Writes a PNG of the last presented frame; false with a logged reason on failure.
    virtual bool Screenshot(const std::filesystem::path& file) = 0;
};

using WindowFactory = std::function<std::unique_ptr<WindowBackend>(const WindowOptions&)>;

// A player other than the person at the desk (the game's autoplay): before each frame it looks at
// the running scene and pushes the pointer events a finger would make. The engine only calls it.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    virtual void BeforeFrame(Engine& engine) = 0;
    // The app loop quits once this is true.
    virtual bool Finished() const = 0;
    // The process exit status it asks for (non-zero when it could not do what it was started for).
    virtual int ExitStatus() const { return 0; }
    // A short line for the person who started the run (what the driver did), or empty.
    virtual std::string Summary() const { return {}; }
};

struct DriverOptions {
    std::int64_t levels = 0;  // quit after this many finished levels; 0 = play on
    std::string report;        // append one JSON line per finished level to this file; "" = none
    bool buyUpgrades = false;  // buy upgrades at the menu while the money pays one
};
using DriverFactory = std::function<std::unique_ptr<FrameDriver>(const DriverOptions&)>;

class Platform {
public:
    static void SetWindowFactory(WindowFactory factory);
    static const WindowFactory& windowFactory();
    // The game registers its autoplay here; --autoplay is refused without one.
    static void SetDriverFactory(DriverFactory factory);
    static const DriverFactory& driverFactory();
};

}  // namespace eng
