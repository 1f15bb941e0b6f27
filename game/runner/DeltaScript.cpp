/*
 * Turns the pointer's screen position into a per-frame drag that other components can read from
 * deltaX and deltaY. One instance holds the static slot, while the scale factors are statics
 * worked out by the first Awake and kept across levels. Update measures from the position it
 * stored last, so a press has to store its position before the drag is measured.
 */
#include "game/runner/DeltaScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/core/Statics.h"

using DeltaScriptSlot = eng::StaticInstance<DeltaScript>;

float DeltaScript::sens = 0.01f;
float DeltaScript::mulX = 1;
float DeltaScript::mulY = 1;
bool DeltaScript::once = false;

DeltaScript* DeltaScript::scr() { return DeltaScriptSlot::Get(); }

namespace {
const bool kStatics = [] {
    eng::Statics::Register("DeltaScript", [] {
        return nlohmann::json{{"sens", DeltaScript::sens},
                              {"mulX", DeltaScript::mulX},
                              {"mulY", DeltaScript::mulY},
                              {"once", DeltaScript::once}};
    });
    return true;
}();
}  // namespace

void DeltaScript::Awake() {
    // While another instance holds the slot, this one switches itself off and leaves the slot
    // alone.
    if (DeltaScript* other = DeltaScriptSlot::Get(); other && other != this) {
        SetEnabled(false);
        return;
    }
    DeltaScriptSlot::Set(this);
    if (!once) {
        // Read once per game, not per level.
        const eng::Engine& e = eng::Engine::Current();
        // On a screen 1440 pixels wide mulX is 0.5, so a 100-pixel drag gives 100 x 0.5 x 0.01 =
        // 0.5 units; a width of 0 keeps the factor at 1 instead of dividing by zero.
        mulX = e.screenWidth > 0 ? 720.0f / float(e.screenWidth) : 1.0f;
        mulY = e.screenHeight > 0 ? 1280.0f / float(e.screenHeight) : 1.0f;
        once = true;
    }
}

void DeltaScript::OnDestroy() { DeltaScriptSlot::Clear(this); }

void DeltaScript::Update() {
    using eng::Input;
    const eng::Vec2 p = Input::pointerPosition();
    if (Input::GetPointerDown()) {
        // Makes the first delta of a drag 0 instead of a jump from where the previous drag ended.
        lastPositionX = p.x;
        lastPositionY = p.y;
    }
    if (Input::GetPointer()) {
        deltaX = p.x == lastPositionX ? 0.0f : (p.x - lastPositionX) * mulX * sens;
        lastPositionX = p.x;
        deltaY = p.y == lastPositionY ? 0.0f : (p.y - lastPositionY) * mulY * sens;
        lastPositionY = p.y;
    }
    // Runs after the drag step, so a release leaves 0; otherwise the last delta would stay
    // readable with the pointer up.
    if (Input::GetPointerUp()) {
        deltaX = 0;
        deltaY = 0;
    }
}

LL_REFLECT_NAMED(DeltaScript, "DeltaScript") {
    r.Base<eng::Component>();
    r.Field("lastPositionX", &DeltaScript::lastPositionX);
    r.Field("lastPositionY", &DeltaScript::lastPositionY);
    r.Field("deltaX", &DeltaScript::deltaX);
    r.Field("deltaY", &DeltaScript::deltaY);
}
