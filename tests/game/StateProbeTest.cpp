// The state a browser test reads of the running game: the shipped game from its loading scene to
// the menu, PLAY tapped at the place the probe gives, and the run's values moving under the autoplay.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/WorkMeter.h"
#include "engine/math/Random.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/debug/StateProbe.h"
#include "game/frame/BA.h"
#include "game/runner/DeltaScript.h"
#include "tests/game/ShippedGameFixture.h"

namespace {

using BaseAssets::BA;
using nlohmann::json;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kWidth = 360, kHeight = 640;

class StateProbeTest : public gametest::ShippedGameTest<> {
protected:
    void SetUp() override {
        StartShippedGame("ll_state_probe", 3);
        eng::WorkMeter::Global().Reset();
        engine.screenWidth = kWidth;
        engine.screenHeight = kHeight;
        engine.SetBuildList(gametest::ShippedBuildList());
        engine.LoadScene(0);
        engine.FlushLoads();
    }
    json State(const std::string& button = {}) { return json::parse(StateProbe::StateJson(engine, button)); }
    // A frame as the app loop runs it, its work recorded.
    void Frame() {
        const double t0 = eng::WorkMeter::NowMs();
        engine.Step(kDt);
        const double t1 = eng::WorkMeter::NowMs();
        eng::WorkMeter::Global().Record(t1 - t0, t1 - t0);
    }
    // Steps until PLAY can be tapped (the menu is up and nothing lies over the button).
    json UntilMenu() {
        for (int i = 0; i < 900; ++i) {
            json s = State("PLAY");
            if (s["status"] == "Start" && s["button"].is_object() && s["button"]["onTop"] == true) return s;
            Frame();
        }
        return State("PLAY");
    }

    eng::Engine engine;
};

TEST_F(StateProbeTest, PlayLiesInsideTheScreenAndATapAtItsPlaceStartsTheRun) {
    const json menu = UntilMenu();
    ASSERT_EQ(menu["status"], "Start") << menu.dump();
    const json& b = menu["button"];
    ASSERT_TRUE(b.is_object()) << "no PLAY button shown: " << menu.dump();
    EXPECT_TRUE(b["onTop"].get<bool>()) << b.dump();
    const float x = b["x"], y = b["y"], w = b["width"], h = b["height"];
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + w, kWidth);
    EXPECT_LE(y + h, kHeight);
    EXPECT_EQ(menu["screen"]["width"], kWidth);
    EXPECT_EQ(menu["screen"]["height"], kHeight);
    EXPECT_EQ(State("NO SUCH BUTTON")["button"], nullptr);

    // The rectangle counts from the top-left as a page does; the engine's pointer from the bottom-left.
    const eng::Vec2 centre{x + w / 2, float(kHeight) - (y + h / 2)};
    engine.input().Push({eng::InputEvent::Kind::PointerDown, eng::Key::None, centre});
    Frame();
    engine.input().Push({eng::InputEvent::Kind::PointerUp, eng::Key::None, centre});
    for (int i = 0; i < 60 && State()["status"] != "Playing"; ++i) Frame();
    EXPECT_EQ(State()["status"], "Playing") << "the tap at PLAY's centre did not start the run";
}

TEST_F(StateProbeTest, TheRunsValuesMoveUnderTheAutoplay) {
    const json menu = UntilMenu();
    ASSERT_EQ(menu["status"], "Start") << menu.dump();
    EXPECT_EQ(menu["level"], 0);
    eng::DriverOptions options;
    options.levels = 1;
    AutoPlayer player(options);
    json start, mid;
    double mostHouse = 0;
    for (long i = 0; i < 4000 && !player.Finished(); ++i) {
        player.BeforeFrame(engine);
        Frame();
        json s = State();
        if (start.is_null() && s["status"] == "Playing") start = s;
        if (mid.is_null() && s["status"] == "Playing" && s["frame"].get<long>() > menu["frame"].get<long>() + 300)
            mid = s;
        if (s["house"].is_object()) mostHouse = std::max(mostHouse, s["house"]["progress"].get<double>());
    }
    ASSERT_TRUE(player.Finished()) << player.Summary();
    const json end = State();
    ASSERT_FALSE(start.is_null()) << "the run never started";
    ASSERT_FALSE(mid.is_null()) << "the run ended within 300 frames";
    EXPECT_GT(mid["distance"].get<double>(), start["distance"].get<double>() + 10) << mid.dump();
    EXPECT_GT(mid["frame"].get<long>(), start["frame"].get<long>());
    EXPECT_TRUE(end["status"] == "Win" || end["status"] == "Lose") << end.dump();
    EXPECT_GT(mostHouse, 0) << "the house never grew";
    // Placed pieces stand around the house.
    ASSERT_TRUE(end["house"].is_object()) << end.dump();
    const json& house = end["house"];
    ASSERT_TRUE(house["placedCentre"].is_array()) << house.dump();
    for (int axis : {0, 2})
        EXPECT_NEAR(house["placedCentre"][axis].get<double>(), house["position"][axis].get<double>(), 6) << house.dump();
    EXPECT_EQ(end["level"], 1) << end.dump();
    EXPECT_GT(end["record"]["Money"].get<double>(), 0) << "the saved record holds no money: " << end.dump();
    ASSERT_TRUE(end["run"].is_object()) << end.dump();
    EXPECT_EQ(end["run"]["Money"], end["record"]["Money"]) << end.dump();
    EXPECT_EQ(end["work"]["frames"].get<long>(), end["frame"].get<long>());
    EXPECT_GT(end["work"]["totalMs"].get<double>(), 0);
    EXPECT_EQ(end["work"]["recentFrames"], eng::WorkMeter::kWindow);
}

// With the frame profile on, the probe carries each timed part's summed time; off, it has none.
TEST_F(StateProbeTest, CarriesTheFrameProfileOnlyWhenProfiling) {
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(State().contains("profile"));
    engine.profileFrames = true;
    for (int i = 0; i < 30; ++i) Frame();
    const json s = State();
    ASSERT_TRUE(s["profile"].is_object()) << s.dump();
    for (const char* part : {"Update", "LateUpdate", "PhysicsWorld"}) {
        ASSERT_TRUE(s["profile"].contains(part)) << part << " missing: " << s["profile"].dump();
        EXPECT_GT(s["profile"][part].get<double>(), 0) << part;
    }
    engine.profileFrames = false;
}

// The recent figures cover the last frames only; the totals cover them all.
TEST(WorkMeter, RecentFiguresCoverTheLastWindowOfFrames) {
    eng::WorkMeter m;
    for (int i = 0; i < 200; ++i) m.Record(1, i < 80 ? 9.0 : 2.0);  // the slow frames fall out of the window
    EXPECT_EQ(m.frames(), 200u);
    EXPECT_EQ(m.recentCount(), eng::WorkMeter::kWindow);
    EXPECT_DOUBLE_EQ(m.Recent().mean, 2.0);
    EXPECT_DOUBLE_EQ(m.Recent().max, 2.0);
    EXPECT_DOUBLE_EQ(m.maxMs(), 9.0);
    EXPECT_DOUBLE_EQ(m.totalMs(), 80 * 9.0 + 120 * 2.0);
    EXPECT_DOUBLE_EQ(m.RecentStep().mean, 1.0);
}

}  // namespace
