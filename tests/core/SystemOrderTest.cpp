// The per-frame systems step in their declared order, not in the order they were first used; a
// system created during a pass joins it if its place is still ahead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {

std::vector<std::string>& Steps() {
    static std::vector<std::string> steps;
    return steps;
}

template <int Order>
struct Probe : System {
    static constexpr int kSystemOrder = Order;
    static Probe& Instance() { return Engine::Current().GetSystem<Probe>(); }
    static std::string Name() { return std::to_string(Order); }
    void FixedStep(float) override { Steps().push_back("fixed " + Name()); }
    void Animate(float) override { Steps().push_back("animate " + Name()); }
    void Render() override { Steps().push_back("render " + Name()); }
    void EndFrame() override { Steps().push_back("end " + Name()); }
};

// Creates another system the first time it animates.
template <int Order, class Made>
struct Maker : System {
    static constexpr int kSystemOrder = Order;
    bool made = false;
    void Animate(float) override {
        Steps().push_back("animate maker");
        if (!made) Made::Instance();
        made = true;
    }
};

struct SystemOrderTest : ::testing::Test {
    SystemOrderTest() { Steps().clear(); }
    Engine engine;
    std::vector<std::string> AnimateSteps() {
        std::vector<std::string> out;
        for (const auto& s : Steps())
            if (s.rfind("animate", 0) == 0) out.push_back(s);
        return out;
    }
};

TEST_F(SystemOrderTest, EveryPassFollowsTheDeclaredOrderWhateverWasCreatedFirst) {
    Probe<30>::Instance();
    Probe<10>::Instance();
    Probe<20>::Instance();
    engine.time().fixedDeltaTime = 1.0f / 60;
    engine.Step(1.0f / 60);
    const std::vector<std::string> expected = {"fixed 10",   "fixed 20",   "fixed 30",  "animate 10",
                                               "animate 20", "animate 30", "render 10", "render 20",
                                               "render 30",  "end 10",     "end 20",    "end 30"};
    EXPECT_EQ(Steps(), expected);
}

TEST_F(SystemOrderTest, TwoEnginesWithSystemsCreatedInOppositeOrdersStepAlike) {
    std::vector<System*> first, second;
    {
        Engine a;
        Probe<10>::Instance();
        Probe<20>::Instance();
        Probe<30>::Instance();
        for (System* s : a.systemsInOrder()) first.push_back(s);
        EXPECT_EQ(first[0], &Probe<10>::Instance());
        EXPECT_EQ(first[2], &Probe<30>::Instance());
    }
    Engine b;
    Probe<30>::Instance();
    Probe<20>::Instance();
    Probe<10>::Instance();
    const auto order = b.systemsInOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &Probe<10>::Instance());
    EXPECT_EQ(order[1], &Probe<20>::Instance());
    EXPECT_EQ(order[2], &Probe<30>::Instance());
}

TEST_F(SystemOrderTest, ASystemCreatedMidPassStepsNowIfItsPlaceIsAhead) {
    engine.GetSystem<Maker<20, Probe<40>>>();
    Probe<30>::Instance();
    engine.Step(1.0f / 60);
    EXPECT_EQ(AnimateSteps(), (std::vector<std::string>{"animate maker", "animate 30", "animate 40"}));
}

TEST_F(SystemOrderTest, ASystemCreatedMidPassBehindItsMakerWaitsForTheNextPass) {
    engine.GetSystem<Maker<20, Probe<5>>>();
    Probe<30>::Instance();
    engine.Step(1.0f / 60);
    // The maker and the system after it step once each, nothing twice.
    EXPECT_EQ(AnimateSteps(), (std::vector<std::string>{"animate maker", "animate 30"}));
    Steps().clear();
    engine.Step(1.0f / 60);
    EXPECT_EQ(AnimateSteps(), (std::vector<std::string>{"animate 5", "animate maker", "animate 30"}));
}

TEST_F(SystemOrderTest, FindSystemDoesNotCreate) {
    EXPECT_EQ(Engine::FindSystem<Probe<10>>(), nullptr);
    Probe<10>& made = Probe<10>::Instance();
    EXPECT_EQ(Engine::FindSystem<Probe<10>>(), &made);
}

}  // namespace

namespace {
// Spends a little time in every pass, so the profile has something to count.
struct Busy : System {
    static constexpr int kSystemOrder = 50;
    static void Spin() {
        volatile double x = 0;
        for (int i = 0; i < 20000; ++i) x = x + 1.0;
    }
    void FixedStep(float) override { Spin(); }
    void Animate(float) override { Spin(); }
};
}  // namespace

// The frame profile names each system by its own class and the game's hooks by their pass, counts
// only while on, and keeps what it counted until cleared.
TEST_F(SystemOrderTest, TheFrameProfileCountsEachSystemOnlyWhileOn) {
    engine.GetSystem<Busy>();
    engine.time().fixedDeltaTime = 1.0f / 60;
    engine.Step(1.0f / 60);
    EXPECT_TRUE(engine.frameTimes().empty());
    engine.profileFrames = true;
    engine.Step(1.0f / 60);
    ASSERT_TRUE(engine.frameTimes().count("Busy")) << "systems are named by their class";
    EXPECT_GT(engine.frameTimes()["Busy"], 0.0);
    for (const char* hook : {"Update", "LateUpdate", "Routines", "Starts"})
        EXPECT_TRUE(engine.frameTimes().count(hook)) << hook;
    const double counted = engine.frameTimes()["Busy"];
    engine.profileFrames = false;
    engine.Step(1.0f / 60);
    EXPECT_EQ(engine.frameTimes()["Busy"], counted);
}
