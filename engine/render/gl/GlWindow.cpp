// The desktop window: SDL2 with an OpenGL 3.3 core context, drawing straight into the window's
// back buffer; a screenshot draws the last presented state once more and reads it back.
// Registered as the engine's window factory when the library loads.
#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/StartTimes.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlRenderer.h"

namespace eng {

namespace {

std::optional<Key> MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return std::nullopt;
    }
}

#if defined(__SANITIZE_ADDRESS__) && !defined(__EMSCRIPTEN__)
// SDL unloads the GL driver's libraries when the window closes, before the leak checker runs at exit;
// their frames would then be nameless, and the checker's suppressions (tests/lsan.supp) could not
// tell the driver's own leaks from the game's. In the sanitizer build every library loaded by now
// stays loaded until the process ends.
void KeepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                if (void* h = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(h);
            return 0;
        },
        nullptr);
}
#else
void KeepLoadedLibraries() {}
#endif

class GlWindow final : public WindowBackend {
public:
    explicit GlWindow(const WindowOptions& o) {
#ifndef __EMSCRIPTEN__
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const auto set = [](const char* name) {
            const char* v = SDL_getenv(name);
            return v && *v;
        };
        const char* noDisplay =
            "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set): run with --headless, "
            "or under a virtual display such as xvfb-run -a ./run.sh";
        // Without a display, SDL's probing would only print the display libraries' own complaints
        // (XDG_RUNTIME_DIR ...) before this game's message.
        if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !(asked && *asked)) throw std::runtime_error(noDisplay);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
        // With no display SDL falls back to a driver that draws nowhere, and the game would run
        // unseen until killed. Only a driver asked for by name may do that.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
            !(asked && *asked)) {
            SDL_Quit();
            throw std::runtime_error(noDisplay);
        }
        StartTimes::Mark("video");
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#else
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
        // The page's canvas, sized by its style sheet (the whole phone screen, portrait on a desk),
        // drawn at the screen's own pixels; WebGL2 is OpenGL ES 3.0.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#endif
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
        StartTimes::Mark("window");
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) throw std::runtime_error(std::string("OpenGL 3.3 context: ") + SDL_GetError());
        SDL_GL_MakeCurrent(window_, context_);
        KeepLoadedLibraries();
#ifndef __EMSCRIPTEN__
        // Vsync only when asked for a paced desktop run; capped runs go as fast as they can. (The
        // browser paces its page's frames itself.)
        SDL_GL_SetSwapInterval(SDL_getenv("LUMBERLANE_VSYNC") ? 1 : 0);
#endif
        StartTimes::Mark("gl context");
        renderer_ = std::make_unique<GlRenderer>();
        StartTimes::Mark("programs");
        Resize();
        Log::Info(std::string("window: ") + std::to_string(width_) + "x" + std::to_string(height_) + ", " +
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }

    ~GlWindow() override {
        renderer_.reset();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Turns queued SDL events into engine input and returns false once the user asks to quit or
    // close. The queue is still drained in that case, so input that arrived with the request is
    // delivered.
    bool PumpEvents(InputState& input) override {
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                    // This event comes for size changes made by the user and by the program. The
                    // target is rebuilt at once, so later pointer events in the same queue are
                    // scaled to the new size.
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resize();
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // A held key makes the system send repeats; skipping them leaves one KeyDown
                    // for each press.
                    if (e.key.repeat) break;
                    if (auto k = MapKey(e.key.keysym.sym))
                        input.Push(
                            {e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, *k, {}});
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // Touches also arrive as synthetic mouse events; the finger events handle them.
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    input.Push(
                        {e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
                         Key::None, FromWindow(float(e.button.x), float(e.button.y))});
                    break;
                // Moves are passed on whether or not a button is held.
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    input.Push(
                        {InputEvent::Kind::PointerMove, Key::None, FromWindow(float(e.motion.x), float(e.motion.y))});
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERUP:
                case SDL_FINGERMOTION: {
                    // The first finger down is the primary pointer until it lifts.
                    if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = e.tfinger.fingerId;
                    if (e.tfinger.fingerId != finger_) break;
                    // SDL gives touch positions as fractions of the window with y down. In an
                    // 800x600 target, (0.25, 0.25) becomes (200, 450). This lands in drawable
                    // pixels directly, so FromWindow is not needed.
                    const Vec2 p{e.tfinger.x * width_, (1 - e.tfinger.y) * height_};
                    const auto kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                                      : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                                               : InputEvent::Kind::PointerMove;
                    input.Push({kind, Key::None, p});
                    // Cleared after the push so the lift itself is still reported. A finger
                    // already resting on the screen does not take over; that needs a new touch.
                    if (e.type == SDL_FINGERUP) finger_ = -1;
                    break;
                }
                default:
                    break;
            }
        }
        return open;
    }

    void Present(Engine& engine) override {
        engine.screenWidth = width_;
        engine.screenHeight = height_;
        // Straight into the window's back buffer: an offscreen copy would cost a full-screen blit
        // a frame and a second colour and depth buffer.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        renderer_->Draw(engine, width_, height_);
        SDL_GL_SwapWindow(window_);
        presented_ = &engine;
    }

    int width() const override { return width_; }
    int height() const override { return height_; }

    bool Screenshot(const std::filesystem::path& file) override {
        if (!presented_ || !Engine::HasCurrent() || &Engine::Current() != presented_) {
            Log::Error("screenshot: no frame has been drawn");
            return false;
        }
        // The presented frame's back buffer is gone after the swap: draw the same state again
        // (nothing has stepped since) and read it before it is shown.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        renderer_->Draw(*presented_, width_, height_);
        std::vector<uint8_t> pixels(size_t(width_) * height_ * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        std::string error;
        if (!gl::WritePng(file, width_, height_, pixels, error)) {
            Log::Error("screenshot: " + error);
            return false;
        }
        return true;
    }

private:
    // With an 800x600 window on a 1600x1200 drawable, the point (100, 50) becomes (200, 1100). The
    // lower limit of 1 prevents a division by zero.
    Vec2 FromWindow(float x, float y) const {
        // Window points to drawable pixels (high-DPI screens have more pixels than points), y up.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        const float sx = float(width_) / float(std::max(ww, 1)), sy = float(height_) / float(std::max(wh, 1));
        return {x * sx, float(height_) - y * sy};
    }

    void Resize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        width_ = std::max(w, 1);
        height_ = std::max(h, 1);
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    int width_ = 0, height_ = 0;
    SDL_FingerID finger_ = -1;
    Engine* presented_ = nullptr;  // the engine of the last presented frame
};

// Catches everything derived from std::exception that the constructor throws, so the caller has to
// check for null.
std::unique_ptr<WindowBackend> OpenWindow(const WindowOptions& o) {
    try {
        return std::make_unique<GlWindow>(o);
    } catch (const std::exception& e) {
        Log::Error(std::string("window: ") + e.what());
        return nullptr;
    }
}

// Exists to run the lambda during static initialization; its value is not read, hence
// maybe_unused.
[[maybe_unused]] const bool registered = [] {
    Platform::SetWindowFactory(&OpenWindow);
    return true;
}();

}  // namespace

}  // namespace eng
