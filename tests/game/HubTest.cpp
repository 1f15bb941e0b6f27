// The hub: status transitions and their refusals, the order of the end of a run, reloads, pools
// and haptics.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/frame/FadeScript.h"
#include "game/frame/PanelManager.h"
#include "game/saves/SaveFile.h"
#include "tests/game/FrameFixture.h"

using BaseAssets::BA;
using gametest::FrameTest;

namespace {

// Drives the hub's static calls on a live engine and reads the outcome from callbacks, the log,
// the recorded SDK calls and the save file on disk. Status, settings and callback lists are
// reached through BA itself, so tests set them directly to get to the state they need. Work that
// the hub puts off, such as a delayed end or a scene load, comes about only when a test steps the
// engine. The later tests cover pools, where objects are taken from the front and returned to the
// back, and the two haptics switches.
class HubTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        root = engine.CreateObject("Root");
        hub = root->AddComponent<BA>();
        // BA loads the packaged settings (none here: defaults); keep the debug log on.
        BA::Settings->debugs = true;
        // Its first tick starts the game, so the tests that count transitions or messages call the
        // hub without stepping the engine.
        panels = root->AddComponent<BaseAssets::PanelManager>();
    }
    bool SaveExists() const { return std::filesystem::exists(BaseAssets::Defines::savePath()); }
    // Reads the file back instead of looking at BA::SaveData, so a value changed in memory but
    // never written does not pass.
    BaseAssets::SaveData SavedRecord() const {
        return BaseAssets::SaveFile::Load(BaseAssets::Defines::saveFolder()).data;
    }
    eng::Object* root = nullptr;
    BA* hub = nullptr;
    BaseAssets::PanelManager* panels = nullptr;
};

// With no delay the whole end runs inside GameEnd: panel request, onWin, onEnd, then the save.
// Each callback notes what has already happened when it runs, which is how the order is pinned.
TEST_F(HubTest, EndWithoutDelayRequestsThePanelBeforeTheCallbacks) {
    std::vector<std::string> order;
    auto panelRequested = [&] { return SdkCalls().find("\"LevelCompleted\"") != std::string::npos; };
    BA::onWin.Add([&] { order.push_back(panelRequested() ? "win after panel" : "win before panel"); });
    BA::onEnd.Add([&] { order.push_back(SaveExists() ? "end after save" : "end before save"); });
    BA::GameEnd(true, 0, false);
    EXPECT_EQ(order, (std::vector<std::string>{"win after panel", "end before save"}));
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Win);
    EXPECT_EQ(BA::Level(), 1);
    EXPECT_EQ(SavedRecord().level, 1);
}

TEST_F(HubTest, DelayedEndSavesAgainInRealTimeWhileTheGameIsPaused) {
    // Starts as true so that the check below also fails if onLose never fires.
    bool panelAtCallbacks = true;
    BA::onLose.Add([&] { panelAtCallbacks = SdkCalls().find("\"LevelCompleted\"") != std::string::npos; });
    BA::GameEnd(false, 0.5f, true);
    EXPECT_FALSE(panelAtCallbacks);
    // The first save is made inside GameEnd itself, before any step.
    EXPECT_EQ(CountLogged("Saved"), 1);
    // A change made right after the end reaches the file only through the second save.
    BA::SaveData.houseIndex = 4;
    // At scale 0 scaled time stands still, so a delay counted in it would never run out. Five
    // steps of 0.09 s stay under the 0.5 s delay; the further 0.1 s brings the total to 0.55 s and
    // passes it.
    eng::Time::SetTimeScale(0);
    for (int i = 0; i < 5; ++i) engine.Step(0.09f);  // 0.45 s real time
    EXPECT_EQ(CountLogged("Saved"), 1);
    EXPECT_EQ(SdkCalls().find("\"LevelCompleted\""), std::string::npos);
    engine.Step(0.1f);
    // The time scale is global, so it is put back before the checks.
    eng::Time::SetTimeScale(1);
    EXPECT_EQ(CountLogged("Saved"), 2);
    EXPECT_NE(SdkCalls().find("\"LevelCompleted\""), std::string::npos);
    EXPECT_EQ(SavedRecord().houseIndex, 4);
    EXPECT_EQ(BA::Level(), 1);  // a loss advances the level too
}

TEST_F(HubTest, DelayWithoutSaveAfterSavesOnce) {
    BA::GameEnd(true, 0.2f, false);
    // Four steps make 0.4 s, well past the 0.2 s delay, so a second save would have shown up by
    // now.
    for (int i = 0; i < 4; ++i) engine.Step(0.1f);
    EXPECT_EQ(CountLogged("Saved"), 1);
    EXPECT_NE(SdkCalls().find("\"LevelCompleted\""), std::string::npos);
}

TEST_F(HubTest, RepeatedTransitionsAreRefused) {
    int starts = 0, plays = 0, ends = 0;
    BA::onStart.Add([&] { ++starts; });
    BA::onPlay.Add([&] { ++plays; });
    BA::onEnd.Add([&] { ++ends; });
    BA::GameStart();
    BA::GameStart();
    EXPECT_TRUE(Logged("Game Already Started"));
    BA::GamePlay();
    BA::GamePlay();
    EXPECT_TRUE(Logged("Game Already Playing"));
    BA::GameEnd(true, 0, false);
    // The first end has written this file. Removing it makes a save by the refused second end
    // visible.
    std::filesystem::remove(BaseAssets::Defines::savePath());
    // Asks for a loss after a win: the refusal goes by the game having ended, not by the same
    // result, so status and level must stay as they were.
    BA::GameEnd(false, 0, false);
    EXPECT_TRUE(Logged("Game Already Ended"));
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Win);
    EXPECT_EQ(BA::Level(), 1);
    EXPECT_FALSE(SaveExists());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(ends, 1);
    // Any status but the same one may be left: a new start after the end is fine.
    BA::GameStart();
    EXPECT_EQ(starts, 2);
}

TEST_F(HubTest, MessagesNeedTheDebugSwitch) {
    BA::Settings->debugs = false;
    BA::GameStart();
    // The repeated call would log a refusal, so both the normal message and the refusal are shown
    // to be silenced.
    BA::GameStart();
    EXPECT_FALSE(Logged("GameStart"));
    EXPECT_FALSE(Logged("Game Already Started"));
}

TEST_F(HubTest, ReloadEmptiesTheListsAndRefusesASecondReload) {
    gametest::WriteFile(gametest::TestRoot() / "assets/Scenes/Empty.json", R"({"objects": []})");
    // Two entries make index 1 valid.
    engine.SetBuildList({"Scenes/Empty", "Scenes/Empty"});
    // Keeps the hub's object alive through the scene change, since the test goes on using it
    // afterwards.
    eng::DontDestroyOnLoad(root);
    int oldCalls = 0;
    BA::onPlay.Add([&] { ++oldCalls; });
    BA::onReload.Add([&] { ++oldCalls; });
    BA::gameStatus = BA::GameStatus::Start;
    BA::ReloadScene(1);
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Load);
    EXPECT_TRUE(BA::onPlay.empty());
    EXPECT_TRUE(BA::onReload.empty());
    // The first reload may have logged its own message; clearing leaves just what the second call
    // writes.
    eng::Log::Clear();
    BA::ReloadScene(1);
    EXPECT_TRUE(Logged("Game Already Loading"));
    EXPECT_FALSE(Logged("ReloadScene"));
    engine.Step(0.02f);
    EXPECT_EQ(engine.activeScene().buildIndex, 1);
    BA::GamePlay();
    // Both old handlers share this counter, so zero also shows that the reload dropped the
    // onReload handler without calling it.
    EXPECT_EQ(oldCalls, 0);
}

// When a fade exists, ReloadScene starts it towards alpha 1 and the load waits for it: after 0.2 s
// the old scene is still active, after 0.4 s the new one is.
TEST_F(HubTest, ReloadWaitsForTheFadeToBlack) {
    gametest::WriteFile(gametest::TestRoot() / "assets/Scenes/Empty.json", R"({"objects": []})");
    engine.SetBuildList({"Scenes/Empty", "Scenes/Empty"});
    eng::Object* fadeObject = engine.CreateObject("Fade");
    auto* fade = fadeObject->AddComponent<BaseAssets::FadeScript>();
    engine.Step(0.02f);  // its first tick fades in
    BA::gameStatus = BA::GameStatus::Start;
    BA::ReloadScene(1);
    EXPECT_TRUE(fade->animate);
    EXPECT_EQ(fade->colorTo.a, 1);
    engine.Step(0.2f);
    EXPECT_EQ(engine.activeScene().buildIndex, -1);
    engine.Step(0.2f);
    EXPECT_EQ(engine.activeScene().buildIndex, 1);
}

TEST_F(HubTest, SceneIndexCyclesThroughTheLevelScenes) {
    engine.SetBuildList({"a", "b", "c", "d", "e"});
    // Scene 0 is left out of the cycle. With five scenes, levels 0 to 3 give 1 to 4, and level 4
    // wraps round to 1.
    const int want[] = {1, 2, 3, 4, 1, 2, 3, 4, 1};
    for (int level = 0; level < 9; ++level) {
        BA::SetLevel(level);
        EXPECT_EQ(BA::SceneIndex(), want[level]) << level;
    }
}

TEST_F(HubTest, DebugKeysActOnTheFirstReleasedKeyOnly) {
    engine.Step(0.02f);  // the panel manager's first tick starts the game
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Start);
    engine.input().Push({eng::InputEvent::Kind::KeyDown, eng::Key::F});
    engine.Step(0.02f);
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Start);  // released, not pressed
    engine.input().Push({eng::InputEvent::Kind::KeyUp, eng::Key::F});
    engine.Step(0.02f);
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Playing);
    engine.input().Push({eng::InputEvent::Kind::KeyDown, eng::Key::H});
    engine.input().Push({eng::InputEvent::Kind::KeyDown, eng::Key::G});
    engine.Step(0.02f);
    // Both releases fall into the same tick, so this pins the outcome when two debug keys compete.
    engine.input().Push({eng::InputEvent::Kind::KeyUp, eng::Key::H});
    engine.input().Push({eng::InputEvent::Kind::KeyUp, eng::Key::G});
    engine.Step(0.02f);
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Win);
}

// Pools.
struct Piece : eng::Component {};
}  // namespace
// The unnamed namespace is closed around this macro so that it expands at global scope; Piece can
// still be named here because it is in the same translation unit.
LL_REFLECT_NAMED(Piece, "TestPiece") { r.Base<eng::Component>(); }
namespace {

TEST_F(HubTest, PoolsHandOutFirstInFirstOut) {
    eng::Object* templ = engine.CreateObject("Piece");
    Piece* item = templ->AddComponent<Piece>();
    BA::Pool<Piece> pool;
    std::vector<Piece*> created;
    BA::CreatePool<Piece>(item, 3, &root->transform(), pool, [&](Piece* p) { created.push_back(p); });
    ASSERT_EQ(created.size(), 3u);
    // A count of zero adds nothing, and the parent and the creation callback may be left out.
    BA::CreatePool<Piece>(item, 0, nullptr, pool);
    EXPECT_EQ(pool.size(), 3u);
    Piece* first = BA::GetPoolObject(pool);
    EXPECT_EQ(first, created[0]);
    EXPECT_EQ(&first->object().parent()->transform(), &root->transform());
    // A returned piece joins the back of the queue, so the two untouched ones come out before it.
    BA::PutPoolObject(first, pool);
    EXPECT_EQ(BA::GetPoolObject(pool), created[1]);
    EXPECT_EQ(BA::GetPoolObject(pool), created[2]);
    EXPECT_EQ(BA::GetPoolObject(pool), first);
    EXPECT_TRUE(pool.empty());
}

// The new piece is a copy, not the template. The create callback runs before the get callback,
// both with the same pointer, and the piece goes straight to the caller, so the pool stays empty.
TEST_F(HubTest, SafeGetOnAnEmptyPoolMakesExactlyOne) {
    eng::Object* templ = engine.CreateObject("Piece");
    Piece* item = templ->AddComponent<Piece>();
    BA::Pool<Piece> pool;
    std::vector<std::string> calls;
    Piece* made = nullptr;
    Piece* got = BA::GetPoolObjectSafe<Piece>(
        item, nullptr, pool,
        [&](Piece* p) {
            calls.push_back("create");
            made = p;
        },
        [&](Piece* p) { calls.push_back(p == made ? "get made" : "get other"); });
    EXPECT_EQ(got, made);
    EXPECT_NE(got, item);
    EXPECT_EQ(calls, (std::vector<std::string>{"create", "get made"}));
    EXPECT_TRUE(pool.empty());
}

TEST_F(HubTest, HapticsNeedBothSwitches) {
    using H = BA::HapticTypes;
    // One play is expected when both switches are on and the type is not None; the None row has
    // both on and still expects 0.
    struct Case {
        bool player, project;
        H type;
        long played;
    } cases[] = {{true, true, H::LightImpact, 1}, {false, true, H::LightImpact, 0}, {true, false, H::HeavyImpact, 0},
                 {false, false, H::Success, 0},   {true, true, H::None, 0},         {true, true, H::Selection, 1}};
    for (const auto& c : cases) {
        // Clears the count so that plays from earlier rows do not add up.
        BaseAssets::HapticDevice::Reset();
        BA::SetHaptics(c.player);
        BA::Settings->haptics = c.project;
        BA::PlayHaptic(c.type);
        EXPECT_EQ(BaseAssets::HapticDevice::playedCount(), c.played) << c.player << c.project << int(c.type);
    }
}

}  // namespace
