// The publisher SDK stand-in: ready on the frame after start, continuations on the next frame, and
// a JSON line for every call and answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/PublisherSdk.h"

using namespace eng;

namespace {

// Drives the SDK frame by frame and checks when its callbacks run and what it writes to
// analytics.jsonl. Each test works in a temporary folder named after the random seed and the test;
// it is emptied first and removed at the end. The constructor sets that folder before the test
// body touches the SDK, so the log lands where Lines() reads it, one JSON object per line.
class PublisherSdkTest : public ::testing::Test {
protected:
    PublisherSdkTest() {
        Log::SetEcho(false);
        dir = std::filesystem::temp_directory_path() /
              ("ll_sdk_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        DataFolder::Set(dir);
    }
    ~PublisherSdkTest() override { std::filesystem::remove_all(dir); }
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::filesystem::path dir;
    Engine engine;
};

TEST_F(PublisherSdkTest, ReadyOnTheFrameAfterStartAndOnlyOnce) {
    PublisherSdk& sdk = PublisherSdk::Instance();
    std::vector<long> heard;
    sdk.AddReadyListener([&] { heard.push_back(Time::frameCount()); });
    sdk.Start();
    EXPECT_FALSE(sdk.ready());
    engine.Step(0.02f);  // frame 1
    EXPECT_TRUE(sdk.ready());
    EXPECT_EQ(heard, (std::vector<long>{1}));
    engine.Step(0.02f);
    // The factor 10 tells this listener's entry from the first one's.
    sdk.AddReadyListener([&] { heard.push_back(Time::frameCount() * 10); });  // late: next frame
    engine.Step(0.02f);
    engine.Step(0.02f);
    // The first listener is not called again, and the late one, added after frame 2, runs in frame
    // 3: 3 * 10 = 30.
    EXPECT_EQ(heard, (std::vector<long>{1, 30}));
}

TEST_F(PublisherSdkTest, NothingIsReadyWithoutStart) {
    int heard = 0;
    PublisherSdk::Instance().AddReadyListener([&] { ++heard; });
    for (int i = 0; i < 5; ++i) engine.Step(0.02f);
    EXPECT_EQ(heard, 0);
}

TEST_F(PublisherSdkTest, ContinuationsComeOnTheNextFrameInCallOrderAndEverythingIsLogged) {
    PublisherSdk& sdk = PublisherSdk::Instance();
    sdk.Start();
    engine.Step(0.02f);
    std::vector<std::string> order;
    sdk.NotifyLevelStarted(LevelType::Regular, 3, "", [&] { order.push_back("started 3"); });
    sdk.NotifyLevelCompleted(LevelType::Regular, 3, "", [&] { order.push_back("completed 3"); });
    // A continuation does not run inside the call that registers it.
    EXPECT_TRUE(order.empty());
    engine.Step(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"started 3", "completed 3"}));
    engine.Step(0.02f);
    EXPECT_EQ(order.size(), 2u);

    const auto lines = Lines();
    std::vector<std::string> kinds;
    // An answer line can also hold "call", naming the call it answers, so "event" decides which
    // kind a line is. Answers get a "=" in front.
    for (const auto& l : lines)
        kinds.push_back(l.contains("call") && !l.contains("event") ? l["call"].get<std::string>()
                                                                   : "=" + l["event"].get<std::string>());
    EXPECT_EQ(kinds, (std::vector<std::string>{"Start", "=Ready", "LevelStarted", "LevelCompleted", "=Continue",
                                               "=Continue"}));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2]["levelType"], "Regular");
    EXPECT_EQ(lines[2]["level"], 3);
    EXPECT_EQ(lines[2]["extra"], "");
    // The calls were made after one step, so they carry frame 1, and their answers frame 2.
    EXPECT_EQ(lines[2]["frame"], 1);
    EXPECT_EQ(lines[4]["frame"], 2);
    EXPECT_EQ(lines[4]["call"], "LevelStarted");
    EXPECT_EQ(lines[5]["call"], "LevelCompleted");
}

TEST_F(PublisherSdkTest, AContinuationMayMakeTheNextCall) {
    PublisherSdk& sdk = PublisherSdk::Instance();
    std::vector<long> frames;
    // Start is not called here: continuations come without it. The outer one runs in frame 1 and
    // its own call is answered in frame 2, not within the same frame. The two further steps would
    // reveal a repeat.
    sdk.NotifyLevelStarted(LevelType::Regular, 1, "", [&] {
        frames.push_back(Time::frameCount());
        sdk.NotifyLevelCompleted(LevelType::Regular, 1, "", [&] { frames.push_back(Time::frameCount()); });
    });
    for (int i = 0; i < 4; ++i) engine.Step(0.02f);
    EXPECT_EQ(frames, (std::vector<long>{1, 2}));
}

}  // namespace
