/*
 * Forwards two animation events to whichever hammer is current at the moment the event fires.
 */
#include "game/runner/AnimationEventHandler.h"

#include "engine/core/Reflect.h"
#include "game/hammers/Hammer.h"
#include "game/hammers/HammerManager.h"

namespace {
// Looked up on each event instead of being stored, so a changed hammer is picked up; null without
// a manager, and the event is then dropped.
Hammer* Current() {
    HammerManager* m = HammerManager::Instance();
    return m ? m->CurrentHammer() : nullptr;
}
}  // namespace

void AnimationEventHandler::Release() {
    if (Hammer* h = Current()) h->Release();
}

void AnimationEventHandler::Reload() {
    if (Hammer* h = Current()) h->Reload();
}

LL_REFLECT_NAMED(AnimationEventHandler, "AnimationEventHandler") {
    r.Base<eng::Component>();
    r.Method("Release", &AnimationEventHandler::Release);
    r.Method("Reload", &AnimationEventHandler::Reload);
}
