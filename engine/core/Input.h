#pragma once
// Pointer and key input for one frame. The primary pointer is the left mouse button or the first
// touch; positions are screen pixels with the origin at the bottom-left. Events come from the window
// backend or from an input script and are applied at the start of the frame they belong to.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"

namespace eng {

enum class Key : uint16_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

struct InputEvent {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Quit };
    Kind kind;
    Key key = Key::None;
    Vec2 position{};
};

// One line of an input script: "20 pointer-down 360 900".
struct ScriptEvent {
    long frame = 0;
    InputEvent event;
};
// Parses a script; throws std::runtime_error naming the line and what was expected.
std::vector<ScriptEvent> ParseInputScript(std::string_view text, const std::string& sourceName);
std::string FormatScriptEvent(const ScriptEvent& e);

class InputState {
public:
    // Called by backends (or the script player) during a frame's event pump.
    void Push(const InputEvent& e) { pending_.push_back(e); }
    // Applies the pending events: "went down/up this frame" flags are reset first.
    void BeginFrame();
    bool quitRequested() const { return quit_; }

    bool PointerDown() const { return pointerDown_; }
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerUp() const { return pointerUp_; }
    Vec2 PointerPosition() const { return pointer_; }
    bool KeyDown(Key k) const { return keys_[size_t(k)].down; }
    bool KeyHeld(Key k) const { return keys_[size_t(k)].held; }
    bool KeyUp(Key k) const { return keys_[size_t(k)].up; }

    // The events applied this frame, in order (the recorder writes them out).
    const std::vector<InputEvent>& frameEvents() const { return applied_; }

private:
    struct KeyFlags {
        bool down = false, held = false, up = false;
    };
    std::vector<InputEvent> pending_, applied_;
    KeyFlags keys_[size_t(Key::Count)];
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false, quit_ = false;
    Vec2 pointer_{};
};

// Static access for components, reading the running engine's state.
class Input {
public:
    static bool GetPointerDown();
    static bool GetPointer();
    static bool GetPointerUp();
    static Vec2 pointerPosition();
    static bool GetKeyDown(Key k);
    static bool GetKey(Key k);
    static bool GetKeyUp(Key k);
};

}  // namespace eng
