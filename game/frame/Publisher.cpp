/*
 * Passes each call to the single eng::PublisherSdk instance. Level notifications are sent as
 * Regular levels, and their continuations are moved on rather than called here, so the caller's
 * next step waits for the SDK to run them.
 */
#include "game/frame/Publisher.h"

#include "engine/services/PublisherSdk.h"

namespace BaseAssets {

void Publisher::Start() { eng::PublisherSdk::Instance().Start(); }

void Publisher::AddReadyListener(std::function<void()> listener) {
    eng::PublisherSdk::Instance().AddReadyListener(std::move(listener));
}

void Publisher::LevelStarted(int levelNumber, std::function<void()> continuation) {
    eng::PublisherSdk::Instance().NotifyLevelStarted(eng::LevelType::Regular, levelNumber, "", std::move(continuation));
}

void Publisher::LevelCompleted(int levelNumber, std::function<void()> continuation) {
    eng::PublisherSdk::Instance().NotifyLevelCompleted(eng::LevelType::Regular, levelNumber, "",
                                                       std::move(continuation));
}

}  // namespace BaseAssets
