/*
 * Sets the character's forward speed and the active camera for the kind of road underfoot. Start
 * subscribes to RoadChecker, whose change events then drive CheckRoad.
 */
#include "game/runner/RoadHandler.h"

#include "engine/core/Reflect.h"
#include "game/cameras/VirtualCameraManager.h"
#include "game/runner/PlayerManager.h"
#include "game/runner/RoadChecker.h"
#include "game/runner/SlideMovement.h"

using CameraType = VirtualCameraManager::CameraType;

namespace {
void Camera(CameraType type) {
    if (VirtualCameraManager* v = VirtualCameraManager::scr()) v->ChangeType(type);
}
// Takes a pointer to member, so the value is read from the PlayerManager at the moment of the
// call.
void Speed(float PlayerManager::*speed) {
    PlayerManager* p = PlayerManager::Instance();
    if (SlideMovement* m = p ? p->GetSlideMovement() : nullptr) m->forwardSpeed = p->*speed;
}
}  // namespace

void RoadHandler::Start() {
    if (RoadChecker* c = roadChecker.get()) {
        // The callback holds a handle instead of a raw this, and tests it in case the handler is
        // gone when the event fires.
        eng::Handle<RoadHandler> self(this);
        c->onRoadChange.Add([self](RoadData::Type type) {
            if (RoadHandler* h = self.get()) h->CheckRoad(type);
        });
    }
    // RoadChecker begins with Game as its current kind, so a first Game section raises no event
    // and the speed must be set here.
    Speed(&PlayerManager::GameSpeed);
    Camera(CameraType::Start);
}

void RoadHandler::CheckRoad(RoadData::Type type) {
    switch (type) {
        case RoadData::Type::Game:
            Speed(&PlayerManager::GameSpeed);
            Camera(CameraType::Game);
            break;
        case RoadData::Type::EndGame:
            Speed(&PlayerManager::EndGameSpeed);
            Camera(CameraType::EndGame);
            break;
    }
}

LL_REFLECT_NAMED(RoadHandler, "RoadHandler") {
    r.Base<eng::Component>();
    r.Field("roadChecker", &RoadHandler::roadChecker);
}
