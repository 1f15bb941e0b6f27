/*
 * Directs a run from its start to its result. Awake publishes the instance and subscribes Play to
 * the hub's play list; Play sets the runner going, Finish takes the character out and hands over
 * to the house, and Win or Lose reports the result to the hub with its own delay. The scene's
 * other parts are looked up at the moment of each call and skipped when absent, so none of them
 * has to exist when this component wakes.
 */
#include "game/runner/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "game/cameras/VirtualCameraManager.h"
#include "game/frame/BA.h"
#include "game/hammers/Hammer.h"
#include "game/hammers/HammerManager.h"
#include "game/runner/IHouse.h"
#include "game/runner/PlayerManager.h"
#include "game/runner/RoadGenerator.h"
#include "game/runner/RoadObject.h"
#include "game/runner/RunDisplays.h"
#include "game/runner/SlideMovement.h"
#include "game/values/ValueManager.h"

using BaseAssets::BA;
using BaseAssets::HapticTypes;
using CameraType = VirtualCameraManager::CameraType;
using GameManagerSlot = eng::StaticInstance<GameManager>;

GameManager* GameManager::Instance() { return GameManagerSlot::Get(); }

namespace {
void SwitchCamera(CameraType type) {
    if (VirtualCameraManager* v = VirtualCameraManager::scr()) v->ChangeType(type);
}
// Null when there is no player or the player has no SlideMovement, so callers test the result.
SlideMovement* RunnerMovement() {
    PlayerManager* p = PlayerManager::Instance();
    return p ? p->GetSlideMovement() : nullptr;
}
}  // namespace

void GameManager::Awake() {
    GameManagerSlot::Set(this);
    // OnDestroy does not take the callback off the play list, so it holds a handle and tests it; a
    // captured `this` could dangle once the component is gone.
    eng::Handle<GameManager> self(this);
    BA::onPlay.Add([self] {
        if (GameManager* g = self.get()) g->Play();
    });
}

void GameManager::OnDestroy() { GameManagerSlot::Clear(this); }

void GameManager::Play() {
    SwitchCamera(CameraType::Game);
    if (SlideMovement* m = RunnerMovement()) m->Run(true, true);
    if (HammerManager* hm = HammerManager::Instance())
        if (Hammer* h = hm->CurrentHammer()) h->Play();
}

void GameManager::Finish() {
    BA::PlayHaptic(HapticTypes::MediumImpact);
    SwitchCamera(CameraType::EndGame);
    if (PlayerManager* p = PlayerManager::Instance()) p->object().SetActive(false);
    // Set before the house starts, so anything StartBuilding runs already sees the run as
    // finished.
    finished = true;
    if (ResourcesUI* ui = ResourcesUI::Instance()) ui->Activate();
    if (IHouse* house = eng::FindObjectOfType<IHouse>()) house->StartBuilding();
}

void GameManager::Win() {
    BA::PlayHaptic(HapticTypes::HeavyImpact);
    BA::GameEnd(true, winDelay, true);
    if (ResourcesUI* ui = ResourcesUI::Instance()) ui->Deactivate();
}

void GameManager::Lose() {
    // Before the game ends, so that the end-of-run save stores it.
    BA::SaveData.houseRepeatCounter += 1;
    BA::PlayHaptic(HapticTypes::HeavyImpact);
    // The first argument tells a loss from a win, for which Win passes true.
    BA::GameEnd(false, loseDelay, true);
    if (ResourcesUI* ui = ResourcesUI::Instance()) ui->Deactivate();
}

void GameManager::Update() {
    if (eng::Input::GetKeyDown(eng::Key::Space)) DebugJumpToEnd();
}

// Puts the player one unit before the end, so the last step is still run rather than skipped, and
// then tops up the values. With the end-game section starting at z 120 and no field in the scene,
// the player lands at (0, 0, 119).
void GameManager::DebugJumpToEnd() {
    PlayerManager* player = PlayerManager::Instance();
    if (player) {
        eng::Vec3 end{};
        bool found = false;
        if (const IEndGameField* field = eng::FindObjectOfType<IEndGameField>()) {
            end = field->EndGamePosition();
            found = true;
        } else if (RoadGenerator* road = eng::FindObjectOfType<RoadGenerator>()) {
            // No end-game field in this scene yet: the start of the end-game section stands for it.
            for (const auto& h : road->roadObjects)
                if (RoadObject* o = h.get(); o && o->type == RoadData::Type::EndGame) {
                    // The list is in road order, so stopping at the first match gives the end-game
                    // section nearest the start.
                    end = {0, 0, o->zStart};
                    found = true;
                    break;
                }
        }
        // With neither a field nor an end-game section the player stays put, and only the values
        // below change.
        if (found) player->transform().SetPosition(end - eng::Vec3{0, 0, 1});
    }
    if (ValueManager* values = ValueManager::Instance()) {
        // By kind, in list order: a copy of the kinds, since an update may notify listeners.
        std::vector<Value::Type> kinds;
        for (const Value& v : values->ValueList) kinds.push_back(v.data.type);
        // A kind listed twice in ValueList is updated twice, since the copy keeps duplicates.
        for (Value::Type k : kinds) values->UpdateValue(k, 1000);
    }
}

LL_REFLECT_NAMED(GameManager, "GameManager") {
    r.Base<eng::Component>();
    r.Field("winDelay", &GameManager::winDelay);
    r.Field("loseDelay", &GameManager::loseDelay);
    r.Field("orederedBuild", &GameManager::orederedBuild);
    r.Field("treeAmount", &GameManager::treeAmount);
    r.Field("glassAmount", &GameManager::glassAmount);
    r.Field("stoneAmount", &GameManager::stoneAmount);
    r.Field("metalAmount", &GameManager::metalAmount);
    r.Field("brickAmount", &GameManager::brickAmount);
    r.Field("pieceRewardMultiplier", &GameManager::pieceRewardMultiplier);
    r.Field("finished", &GameManager::finished);
    r.Method("Play", &GameManager::Play);
    r.Method("Finish", &GameManager::Finish);
    r.Method("Win", &GameManager::Win);
    r.Method("Lose", &GameManager::Lose);
}
