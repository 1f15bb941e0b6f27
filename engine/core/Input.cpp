/*
 * Turns input scripts into events and back, and folds queued events into the key and pointer state
 * of one frame. Events pushed to an InputState wait until BeginFrame, which clears the previous
 * frame's edge flags, applies the queue in order and keeps a list of what it applied. The static
 * Input calls read that state from the current engine, so their answers change only when
 * BeginFrame runs.
 */
#include "engine/core/Input.h"

#include <cmath>

#include <array>
#include <charconv>
#include <sstream>
#include <stdexcept>

#include "engine/core/Engine.h"

namespace eng {
namespace {
// Indexed by the value of Key, so both lists must keep the same order: Key::Num7 is 34, and so is
// the place of "7". An extra name fails to compile, but a missing one would leave an empty name at
// the end.
constexpr std::array<std::string_view, size_t(Key::Count)> kKeyNames = {
    "None",    "A",         "B",    "C",     "D",  "E",    "F",         "G",          "H",           "I",
    "J",       "K",         "L",    "M",     "N",  "O",    "P",         "Q",          "R",           "S",
    "T",       "U",         "V",    "W",     "X",  "Y",    "Z",         "0",          "1",           "2",
    "3",       "4",         "5",    "6",     "7",  "8",    "9",         "Space",      "Enter",       "Escape",
    "Tab",     "Backspace", "Left", "Right", "Up", "Down", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt",  "F1",   "F2",    "F3", "F4",   "F5",        "F6",         "F7",          "F8",
    "F9",      "F10",       "F11",  "F12"};

// Copies the view because strtod needs a terminated string. The whole word must be used up: "12px"
// stops at the "p" and fails. `out` may be changed even when the result is false.
bool ParseNumber(std::string_view s, double& out) {
    if (s.empty()) return false;
    std::string tmp(s);
    char* end = nullptr;
    out = std::strtod(tmp.c_str(), &end);
    // "nan" and "inf" read as numbers but are no place on the screen and no frame.
    return end == tmp.c_str() + tmp.size() && std::isfinite(out) && std::abs(out) <= 1e9;
}
}  // namespace

std::string_view KeyName(Key key) {
    size_t i = size_t(key);
    // Key::Count and anything above it also give "None".
    return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

std::optional<Key> KeyFromName(std::string_view name) {
    // Starts at 1 so that "None" is not accepted as a key in a script.
    for (size_t i = 1; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return Key(i);
    return std::nullopt;
}

std::vector<ScriptEvent> ParseInputScript(std::string_view text, const std::string& sourceName) {
    std::vector<ScriptEvent> out;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    long lastFrame = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The comment is cut before the words are split, so a line with nothing else counts as
        // blank, yet still has its number for error messages.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        // Always throws, so the code after a failed check can rely on it, as `*key` does below.
        auto fail = [&](const std::string& expected) {
            // The line is quoted up to a screenful: a damaged script can hold one line of megabytes.
            constexpr size_t kShown = 80;
            const std::string shown = line.size() <= kShown ? line
                                                            : line.substr(0, kShown) + "...\" (" +
                                                                  std::to_string(line.size()) + " characters)";
            throw std::runtime_error(sourceName + ":" + std::to_string(lineNo) + ": expected " + expected +
                                     ", found \"" + shown + (line.size() <= kShown ? "\"" : ""));
        };
        double frame = 0;
        // ParseNumber has already bounded the value to 1e9, so the cast to long is in range. "2.5"
        // fails because it becomes 2, while "1e2" passes as frame 100.
        if (!ParseNumber(w[0], frame) || frame < 1 || frame != long(frame)) fail("a frame number (1 or more) first");
        // Equal numbers are allowed, so several events can share a frame and keep their order in
        // the script.
        if (long(frame) < lastFrame) fail("frame numbers in increasing order");
        lastFrame = long(frame);
        ScriptEvent e;
        e.frame = long(frame);
        // A line with only a frame number gets an empty verb and ends in the last branch, which
        // lists the verbs.
        const std::string& verb = w.size() > 1 ? w[1] : std::string();
        if (verb == "key-down" || verb == "key-up") {
            if (w.size() != 3) fail("\"" + verb + " KEY\"");
            auto key = KeyFromName(w[2]);
            if (!key) fail("a key name such as F, Space, LeftAlt or 7");
            e.event.kind = verb == "key-down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            e.event.key = *key;
        } else if (verb == "pointer-down" || verb == "pointer-move" || verb == "pointer-up") {
            double x = 0, y = 0;
            // The word count is tested first, which keeps w[2] and w[3] within the vector.
            if (w.size() != 4 || !ParseNumber(w[2], x) || !ParseNumber(w[3], y)) fail("\"" + verb + " X Y\" in pixels");
            e.event.kind = verb == "pointer-down"   ? InputEvent::Kind::PointerDown
                           : verb == "pointer-move" ? InputEvent::Kind::PointerMove
                                                    : InputEvent::Kind::PointerUp;
            e.event.position = {float(x), float(y)};
        } else if (verb == "quit") {
            if (w.size() != 2) fail("nothing after \"quit\"");
            e.event.kind = InputEvent::Kind::Quit;
        } else {
            fail("key-down, key-up, pointer-down, pointer-move, pointer-up or quit");
        }
        out.push_back(e);
    }
    return out;
}

// Uses the word order that ParseInputScript reads, and adds no line break.
std::string FormatScriptEvent(const ScriptEvent& e) {
    std::ostringstream s;
    s << e.frame << ' ';
    const auto& ev = e.event;
    switch (ev.kind) {
        case InputEvent::Kind::KeyDown:
            s << "key-down " << KeyName(ev.key);
            break;
        case InputEvent::Kind::KeyUp:
            s << "key-up " << KeyName(ev.key);
            break;
        case InputEvent::Kind::PointerDown:
            s << "pointer-down " << ev.position.x << ' ' << ev.position.y;
            break;
        case InputEvent::Kind::PointerMove:
            s << "pointer-move " << ev.position.x << ' ' << ev.position.y;
            break;
        case InputEvent::Kind::PointerUp:
            s << "pointer-up " << ev.position.x << ' ' << ev.position.y;
            break;
        case InputEvent::Kind::Quit:
            s << "quit";
            break;
    }
    return s.str();
}

void InputState::BeginFrame() {
    pointerDown_ = pointerUp_ = false;
    // Only the edge flags are reset; `held` lasts from frame to frame until a release arrives.
    for (auto& k : keys_) k.down = k.up = false;
    applied_.clear();
    for (const auto& e : pending_) {
        switch (e.kind) {
            case InputEvent::Kind::KeyDown:
                // A repeated press of a held key sets no new `down`. A press and release in the
                // same frame leave both `down` and `up` set and `held` false.
                if (!keys_[size_t(e.key)].held) keys_[size_t(e.key)].down = true;
                keys_[size_t(e.key)].held = true;
                break;
            case InputEvent::Kind::KeyUp:
                // Reported even for a key not seen going down: a script may give just the release,
                // and a window can lose the press while it was not focused.
                keys_[size_t(e.key)].up = true;
                keys_[size_t(e.key)].held = false;
                break;
            case InputEvent::Kind::PointerDown:
                pointer_ = e.position;
                if (!pointerHeld_) pointerDown_ = true;
                pointerHeld_ = true;
                break;
            case InputEvent::Kind::PointerMove:
                pointer_ = e.position;
                break;
            case InputEvent::Kind::PointerUp:
                pointer_ = e.position;
                // Unlike a key, the pointer reports a release only if it was held, though its
                // position is updated either way.
                if (pointerHeld_) pointerUp_ = true;
                pointerHeld_ = false;
                break;
            case InputEvent::Kind::Quit:
                // Not reset at the start of a frame, so a quit request stays in force.
                quit_ = true;
                break;
        }
        applied_.push_back(e);
    }
    // Cleared last, since the loop above walks this vector; without it the same events would be
    // applied again next frame.
    pending_.clear();
}

// This and the calls below need a current engine and keep no state of their own.
bool Input::GetPointerDown() { return Engine::Current().input().PointerDown(); }
bool Input::GetPointer() { return Engine::Current().input().PointerHeld(); }
bool Input::GetPointerUp() { return Engine::Current().input().PointerUp(); }
Vec2 Input::pointerPosition() { return Engine::Current().input().PointerPosition(); }
bool Input::GetKeyDown(Key k) { return Engine::Current().input().KeyDown(k); }
bool Input::GetKey(Key k) { return Engine::Current().input().KeyHeld(k); }
bool Input::GetKeyUp(Key k) { return Engine::Current().input().KeyUp(k); }

}  // namespace eng
