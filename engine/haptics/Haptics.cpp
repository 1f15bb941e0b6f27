#include "engine/haptics/Haptics.h"

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace eng {

namespace {

bool& Enabled() {
    static bool on = true;
    return on;
}

// The first connected game controller, opened on first use; only in programs with a window.
SDL_GameController* Controller() {
    static SDL_GameController* pad = nullptr;
    // The cached pad is reused only while attached; after that the scan runs again, so another
    // controller can take over.
    if (pad && SDL_GameControllerGetAttached(pad)) return pad;
    pad = nullptr;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    // The controller subsystem is started only when first needed; if that fails, the caller gets
    // null and a later call tries again.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i) && (pad = SDL_GameControllerOpen(i))) break;
    return pad;
}

}  // namespace

RumblePattern Haptics::PatternOf(HapticType t) {
    // Impacts differ in strength, notifications in length and motor balance, so each can be told apart by feel.
    switch (t) {
        case HapticType::Selection:
            return {0.0f, 0.35f, 15};
        case HapticType::Success:
            return {0.3f, 0.7f, 80};
        case HapticType::Warning:
            return {0.6f, 0.3f, 120};
        case HapticType::Failure:
            return {0.9f, 0.5f, 200};
        case HapticType::LightImpact:
            return {0.2f, 0.2f, 20};
        case HapticType::MediumImpact:
            return {0.5f, 0.5f, 30};
        case HapticType::HeavyImpact:
            return {1.0f, 1.0f, 45};
        case HapticType::None:
            return {0, 0, 0};
    }
    return {};
}

void Haptics::SetEnabled(bool on) { Enabled() = on; }
bool Haptics::enabled() { return Enabled(); }

void Haptics::Play(HapticType type) {
    if (!Enabled() || type == HapticType::None) return;
    const RumblePattern p = PatternOf(type);
    if (SDL_GameController* pad = Controller()) {
        SDL_GameControllerRumble(pad, Uint16(p.low * 0xffff), Uint16(p.high * 0xffff), Uint32(p.milliseconds));
        return;
    }
#ifdef __EMSCRIPTEN__
    // A phone's browser vibrates for the pattern's length (it has no strength); a browser without
    // vibration says so, and the log line below stands in.
    if (emscripten_vibrate(p.milliseconds) == EMSCRIPTEN_RESULT_SUCCESS) return;
#endif
    Log::Info("haptic: " + EnumName(type));
}

LL_ENUM(HapticType, "HapticType", Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, None)

}  // namespace eng
