// Start-up through the loading scene: a level scene opened first goes through it, so the player's
// record is loaded before the level runs, and the level's own copy of the root destroys itself.
#include "game/frame/Initialize.h"
#include "game/saves/SaveFile.h"
#include "tests/game/FrameFixture.h"

using BaseAssets::BA;
using gametest::FrameTest;

namespace {

class StartupTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        BA::SetInit(nullptr);
        gametest::WriteFile(gametest::TestRoot() / "assets/Scenes/TestLoading.json", R"({"objects": [
            {"name": "Root", "components": [{"type": "Initialize"}]},
            {"name": "Loader", "components": [{"type": "LoadManager"}]}]})");
        gametest::WriteFile(gametest::TestRoot() / "assets/Scenes/TestLevel.json", R"({"objects": [
            {"name": "Root", "components": [{"type": "Initialize"}]},
            {"name": "Level"}]})");
        engine.SetBuildList({"Scenes/TestLoading", "Scenes/TestLevel"});
        BaseAssets::SaveData progress;
        progress.level = 5;
        BaseAssets::SaveFile::Save(BaseAssets::Defines::saveFolder(), progress);
        BA::SaveData = BaseAssets::SaveData{};
    }
    void TearDown() override { BA::SetInit(nullptr); }
    int Roots() { return int(engine.FindObjectsOfType<BaseAssets::Initialize>(true).size()); }
};

TEST_F(StartupTest, ALevelSceneOpenedFirstGoesThroughTheLoadingScene) {
    engine.LoadScene(1);
    engine.FlushLoads();
    BA::gameStatus = BA::GameStatus::Start;  // as if the level had started a run in its first frame
    for (int i = 0; i < 120 && !(engine.activeScene().buildIndex == 1 && BA::Init()); ++i) engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(engine.activeScene().buildIndex, 1);
    ASSERT_NE(BA::Init(), nullptr);
    EXPECT_EQ(BA::Level(), 5) << "the record was loaded before the level ran";
    EXPECT_EQ(Roots(), 1) << "the level's copy of the root destroyed itself";
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Load) << "the program starts at the loading scene";
}

TEST_F(StartupTest, TheLoadingSceneOpensTheLevelAndItsCopyOfTheRootGoes) {
    engine.LoadScene(0);
    engine.FlushLoads();
    for (int i = 0; i < 120 && engine.activeScene().buildIndex != 1; ++i) engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(engine.activeScene().buildIndex, 1);
    EXPECT_EQ(BA::Level(), 5);
    EXPECT_EQ(Roots(), 1);
}

}  // namespace
