// Buttons, canvas matching, the level label and the flying reward icons.
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "game/frame/ButtonScript.h"
#include "game/frame/CanvasModifier.h"
#include "game/frame/LevelText.h"
#include "game/values/UIMoveManager.h"
#include "game/values/UIMover.h"
#include "game/values/ValueManager.h"
#include "tests/game/FrameFixture.h"

using BaseAssets::BA;
using gametest::FrameTest;

namespace {

// Puts one button on an engine object with haptics switched on, both in the settings and through
// BA, so that a vibration can be counted. The tests call the pointer handlers directly with an
// empty event, and the listener on onClick counts how often the button acts.
class ButtonTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        BA::Settings->haptics = true;
        BA::SetHaptics(true);
        eng::Object* o = engine.CreateObject("Button");
        button = o->AddComponent<BaseAssets::ButtonScript>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    BaseAssets::ButtonScript* button = nullptr;
    eng::PointerEventData e;
    int clicks = 0;
};

// Three whole press, release and click rounds run on one button. With singleClick set only the
// first round may reach onClick, and the vibration count must stay at one as well, so the ignored
// rounds give no feedback either.
TEST_F(ButtonTest, SingleClickActsAndVibratesOnce) {
    button->singleClick = true;
    for (int i = 0; i < 3; ++i) {
        button->OnPointerDown(e);
        button->OnPointerUp(e);
        button->OnPointerClick(e);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(BaseAssets::HapticDevice::playedCount(), 1);
    EXPECT_EQ(BaseAssets::HapticDevice::played().back(), BaseAssets::HapticTypes::LightImpact);
}

// With callOnHold the press itself raises onClick, so the click that ends the same gesture must
// add nothing. Once the flag is cleared, a click alone acts again and brings the count to 2.
TEST_F(ButtonTest, CallOnHoldActsOnPressAndNotOnTheClick) {
    button->callOnHold = true;
    button->OnPointerDown(e);
    EXPECT_EQ(clicks, 1);
    button->OnPointerUp(e);
    button->OnPointerClick(e);
    EXPECT_EQ(clicks, 1);
    button->callOnHold = false;
    button->OnPointerClick(e);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ShrinksWhilePressedAndGrowsBackInRealTime) {
    button->transform().SetLocalScale({2, 2, 2});
    // A time scale of zero stops scaled time, so the scale can change only if the animation counts
    // real time.
    engine.time().timeScale = 0;
    button->OnPointerDown(e);
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    EXPECT_NEAR(button->transform().localScale().x, 1.75f, 1e-5f);
    button->OnPointerUp(e);
    // The release has run for only 0.05 s here, so the grow-back is still under way; the five
    // further steps bring it to 0.3 s, by which time both flags must be cleared.
    engine.Step(0.05f);
    EXPECT_TRUE(button->startAnimate);
    for (int i = 0; i < 5; ++i) engine.Step(0.05f);
    engine.time().timeScale = 1;
    EXPECT_NEAR(button->transform().localScale().x, 2, 1e-6f);
    EXPECT_FALSE(button->startAnimate);
    EXPECT_FALSE(button->animateUp);
    // A press during the grow-back keeps the resting scale it captured first.
    button->OnPointerDown(e);
    // The button is now partly shrunk. Taking the current size as the resting scale at the second
    // press would make it smaller with each quick tap.
    engine.Step(0.05f);
    button->OnPointerUp(e);
    button->OnPointerDown(e);
    EXPECT_EQ(button->currentScale, (eng::Vec3{2, 2, 2}));
}

// The argument is width divided by height. 1080x1920 and 720x1280 both give 0.5625 and still match
// the width, while 600x1000 gives 0.6 and already matches the height, so the switch lies between
// those two ratios.
TEST(CanvasMatch, PortraitMatchesWidthWiderMatchesHeight) {
    struct Case {
        float w, h, match;
    } cases[] = {{1080, 2400, 0}, {720, 1280, 0}, {1536, 2048, 1}, {600, 1000, 1}, {1080, 1920, 0}, {1000, 1000, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(BaseAssets::CanvasModifier::MatchFor(c.w / c.h), c.match) << c.w << "x" << c.h;
}

// The 1536x2048 screen has an aspect of 0.75, which selects matching by height. The screen size is
// set and the camera built before the canvas, because the modifier takes its aspect from the main
// camera.
TEST_F(FrameTest, CanvasModifierSetsTheScalerFromTheMainCamera) {
    engine.screenWidth = 1536;
    engine.screenHeight = 2048;
    Build(R"({"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]})");
    eng::Object* o = Build(
        R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}, {"type": "CanvasModifier"}]})");
    auto* scaler = o->GetComponent<eng::CanvasScaler>();
    EXPECT_EQ(scaler->uiScaleMode, eng::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution, (eng::Vec2{720, 1280}));
    EXPECT_EQ(scaler->matchWidthOrHeight, 1);
}

// As a prefix the text goes with the stored level plus one, so 4 reads as 5; with addToEnd the
// stored number is shown unchanged and the text follows it.
TEST_F(FrameTest, LevelTextShowsTheNextLevelOrTheFinishedCount) {
    eng::Object* o = engine.CreateObject("Label");
    auto* t = o->AddComponent<BaseAssets::LevelText>();
    t->additional = "LEVEL ";
    BA::SetLevel(4);
    EXPECT_EQ(t->Compose(), "LEVEL 5");
    t->addToEnd = true;
    t->additional = " done";
    EXPECT_EQ(t->Compose(), "4 done");
}

// Joins a value manager holding Money to a pool of five icon movers. Flights last one second and
// head for the Counter child, which the value entry refers to by its id 5. The prefab file has to
// be written before the pool that names it is built.
class FlightTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        gametest::WriteFile(
            gametest::TestRoot() / "assets/UI/TestIcon.json",
            R"({"template": {"name": "Icon", "components": [{"type": "Image"}, {"type": "UIMover"}]}})");
        Build(R"({"name": "Values", "components": [{"type": "ValueManager", "fields": {"MoveDuration": 1, "ValueList": [
                 {"data": {"type": "Money"}, "save": true, "target": {"ref": 5}}]}}],
                 "children": [{"id": 5, "name": "Counter", "position": [600, 1200, 0]}]})");
        icons =
            Build(
                R"({"name": "Icons", "components": [{"type": "UIMoveManager", "fields": {"prefObject": "UI/TestIcon", "count": 5}}]})")
                ->GetComponent<UIMoveManager>();
        engine.Step(0.02f);  // the pool is made on the first tick
        values = ValueManager::Instance();
        values->OnUpdated.Add([this] { ++updates; });
    }
    UIMoveManager* icons = nullptr;
    ValueManager* values = nullptr;
    int updates = 0;
};

// Each case pays 100 whatever the number of icons, and a visual count of 0 still sends one flight.
// OnUpdated fires once at the call, with the amount unchanged, and once on arrival. Nine steps of
// 0.1 s stop short of the one-second flight; the step of 0.11 s carries it past the end.
TEST_F(FlightTest, TheAmountArrivesOnceWithTheLastIconInRealTime) {
    struct Case {
        int visualCount, flights;
    } cases[] = {{0, 1}, {1, 1}, {5, 5}};
    float expected = 0;
    for (const auto& c : cases) {
        // The index counts flights started and isn't wrapped at the pool size, so the difference
        // gives the flights of this case alone.
        const int before = icons->index;
        updates = 0;
        values->UpdateValue(Value::Type::Money, 100, {100, 100, 0}, false, c.visualCount);
        EXPECT_EQ(icons->index - before, c.flights) << c.visualCount;
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(values->GetCurrent(Value::Type::Money), expected);
        engine.time().timeScale = 0;
        for (int i = 0; i < 9; ++i) engine.Step(0.1f);
        EXPECT_EQ(values->GetCurrent(Value::Type::Money), expected) << c.visualCount;
        engine.Step(0.11f);
        engine.time().timeScale = 1;
        expected += 100;
        EXPECT_EQ(values->GetCurrent(Value::Type::Money), expected) << c.visualCount;
        EXPECT_EQ(updates, 2);
    }
}

TEST_F(FlightTest, MoversAreHandedOutInTurn) {
    ASSERT_EQ(icons->movers.size(), 5u);
    for (int i = 0; i < 6; ++i) icons->StartMove({0, 0, 0}, {100, 0, 0}, 1, 0, nullptr, nullptr);
    EXPECT_EQ(icons->index, 6);
    EXPECT_TRUE(icons->movers[0]->active);
    EXPECT_EQ(icons->movers[0]->t, 0);  // restarted by the sixth flight
}

TEST_F(FlightTest, AnIconRestartedBeforeItLandsPaysItsEarningFirst) {
    // Five earnings of 250 at once on a pool of five, each shown by two icons: the later flights
    // take movers whose flights carry earlier earnings.
    for (int i = 0; i < 5; ++i) values->UpdateValue(Value::Type::Money, 250, {100, 100, 0}, false, 2);
    // Sixty steps of 0.02 s make 1.2 s, enough for the one-second flights to land. Ten flights
    // shared five movers, yet the sum must be the full 5 x 250.
    for (int i = 0; i < 60; ++i) engine.Step(0.02f);
    EXPECT_EQ(values->GetCurrent(Value::Type::Money), 1250);
    EXPECT_EQ(values->GetData(Value::Type::Money)->earned, 1250);
}

TEST_F(FlightTest, BendStaysInTheFirstHalfAndWithinTheSideOffset) {
    for (int i = 0; i < 20; ++i) {
        icons->StartMove({0, 0, 0}, {200, 0, 0}, 1, 0, nullptr, nullptr);
        // The index has already moved past the flight just started, so one less, modulo the pool
        // of five, finds its mover.
        const UIMover* m = icons->movers[size_t((icons->index - 1) % 5)].get();
        EXPECT_GE(m->mid.x, 0);
        EXPECT_LE(m->mid.x, 100);
        EXPECT_LE(std::abs(m->mid.y), m->r);
    }
    // Start and end coincide, so there is no direction to bend away from; the middle point must
    // fall on that same point.
    icons->StartMove({50, 60, 0}, {50, 60, 0}, 1, 0, nullptr, nullptr);
    const UIMover* same = icons->movers[size_t((icons->index - 1) % 5)].get();
    EXPECT_EQ(same->mid, (eng::Vec3{50, 60, 0}));
}

TEST_F(FlightTest, DelayedStartsWaitInRealTime) {
    int arrived = 0;
    icons->StartMove({0, 0, 0}, {10, 0, 0}, 0.5f, 0.5f, nullptr, [&] { ++arrived; });
    EXPECT_EQ(icons->index, 0);
    engine.time().timeScale = 0;
    for (int i = 0; i < 6; ++i) engine.Step(0.1f);
    EXPECT_EQ(icons->index, 1);
    for (int i = 0; i < 6; ++i) engine.Step(0.1f);
    engine.time().timeScale = 1;
    EXPECT_EQ(arrived, 1);
}

// The first argument is the number of parts and the second the amount. Ten over three parts gives
// 3 each, with the one left over going to the first; a zero or negative amount gives all zeros,
// still one entry per part.
TEST(SplitValue, DealsOneByOneInTurn) {
    EXPECT_EQ(UIMoveManager::SplitValue(4, 2), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(UIMoveManager::SplitValue(3, 10), (std::vector<int>{4, 3, 3}));
    EXPECT_EQ(UIMoveManager::SplitValue(3, 0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(UIMoveManager::SplitValue(2, -4), (std::vector<int>{0, 0}));
}

}  // namespace
