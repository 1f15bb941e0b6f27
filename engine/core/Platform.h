#pragma once
// The seam between the app loop and a window: the render module provides the real one (SDL2 and
// OpenGL); headless runs have none. Kept narrow so the same scene runs in a test and on a desk.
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

class Platform {
public:
    static void SetWindowFactory(WindowFactory factory);
    static const WindowFactory& windowFactory();
};

}  // namespace eng
