// Stat and money gates: strikes, displays, reactions, sway, planks and collection.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cameras/CameraShakeRig.h"
#include "game/common/DisappearAfter.h"
#include "game/common/ScaleAnimation.h"
#include "game/common/SoundManager.h"
#include "game/hammers/HammerManager.h"
#include "game/hammers/gates/Gate.h"
#include "game/hammers/gates/GateColorizer.h"
#include "game/hammers/gates/GateText.h"
#include "game/hammers/gates/Plank.h"
#include "game/hammers/gates/PlankManager.h"
#include "game/runner/PlayerTriggers.h"
#include "game/values/UIMoveManager.h"
#include "game/values/ValueManager.h"
#include "tests/game/FrameFixture.h"

using BaseAssets::BA;
using eng::Vec3;

namespace {

// A gate as the templates build it, small: header and number labels, a coloured panel, a pop and
// a shrink, and a group of three planks (each a kinematic body that vanishes after breaking).
const char* kGate = R"({
  "id": 1, "name": "Gate", "position": [0, 0, 20],
  "components": [
    {"type": "Gate", "fields": {"kind": "Power", "value": -5, "addition": 1, "popUp": {"ref": 2}, "scaleDown": {"ref": 3}}},
    {"type": "CurveMover"},
    {"id": 2, "type": "ScaleAnimation", "fields": {"scaleCurve": [[0, 1], [0.1, 1.2], [0.2, 1]]}},
    {"id": 3, "type": "ScaleAnimation", "fields": {"scaleCurve": [[0, 1], [0.2, 0]]}}
  ],
  "children": [
    {"name": "Header", "components": [{"type": "Text"}, {"type": "GateText", "fields": {"infoType": "Header"}}]},
    {"name": "Value", "components": [{"type": "Text"},
      {"type": "GateText", "fields": {"infoType": "Value"}},
      {"type": "GateColorizer", "fields": {"valueType": "Value", "neutralColor": [0.5, 0.5, 0.5, 1],
        "positiveColor": [0, 1, 0, 1], "negativeColor": [1, 0, 0, 1]}}]},
    {"name": "Panel", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer"},
      {"type": "GateColorizer", "fields": {"valueType": "Addition", "neutralColor": [0.5, 0.5, 0.5, 1],
        "positiveColor": [0, 0, 1, 1], "negativeColor": [1, 1, 0, 1]}}]},
    {"name": "Planks", "components": [
        {"type": "PlankManager", "fields": {"planks": [{"ref": 11}, {"ref": 12}, {"ref": 13}], "ui": {"ref": 20},
          "fill": {"ref": 21}, "col": {"ref": 22}}},
        {"id": 22, "type": "BoxCollider", "fields": {"isTrigger": true}}],
      "children": [
        {"id": 11, "name": "Plank 1", "position": [0, 0.5, -0.4], "components": [{"type": "Plank"}], "children": [
          {"name": "Board", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true}},
            {"type": "DisappearAfter", "fields": {"runOnEnable": false}}]}]},
        {"id": 12, "name": "Plank 2", "position": [0, 1.0, -0.4], "components": [{"type": "Plank"}], "children": [
          {"name": "Board", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true}},
            {"type": "DisappearAfter", "fields": {"runOnEnable": false}}]}]},
        {"id": 13, "name": "Plank 3", "position": [0, 1.5, -0.4], "components": [{"type": "Plank"}], "children": [
          {"name": "Board", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true}},
            {"type": "DisappearAfter", "fields": {"runOnEnable": false}}]}]},
        {"id": 20, "name": "Plank UI", "children": [{"id": 21, "name": "Fill", "components": [{"type": "Image"}]}]}
      ]}
  ]})";

// Sets up a run in progress with the two helpers a gate reports to: the hammer keeper that
// receives its stats and the rig that shakes on strikes. Tests make gates with MakeGate, call
// OnHit or Collect directly, and then compare the gate, the hammers and the shake and haptic
// records.
class GateTest : public gametest::FrameTest {
protected:
    void SetUp() override {
        // The base reset comes first: it replaces BA::Settings and sets the status to Load, which
        // would undo the lines below.
        FrameTest::SetUp();
        BA::SetHaptics(true);
        BA::Settings->haptics = true;
        BA::gameStatus = BA::GameStatus::Playing;
        hammers =
            Build(R"({"name": "Hammers", "components": [{"type": "HammerManager"}]})")->GetComponent<HammerManager>();
        shaker =
            Build(R"({"name": "Shake", "components": [{"type": "CameraShakeRig"}]})")->GetComponent<CameraShakeRig>();
    }
    // A gate from the fixture above with some Gate fields replaced.
    Gate* MakeGate(const nlohmann::json& gateFields = nlohmann::json::object()) {
        // Parsing afresh for each gate keeps one gate's replaced fields out of the next.
        nlohmann::json doc = nlohmann::json::parse(kGate);
        // Relies on the Gate being the first component of the root in kGate. A key the fixture
        // lacks, such as obstacle or step, is added by operator[] rather than rejected.
        for (auto& [k, v] : gateFields.items()) doc["components"][0]["fields"][k] = v;
        Gate* gate = Build(doc.dump())->GetComponent<Gate>();
        engine.Step(0.02f);  // first tick: the gate finds its parts and fires its first change
        return gate;
    }
    static std::string Label(Gate* g, const char* child) {
        return g->object().FindChild(child)->GetComponent<eng::Text>()->text;
    }
    static eng::Color LabelColor(Gate* g) { return g->object().FindChild("Value")->GetComponent<eng::Text>()->color; }
    // Counts over the whole list of played haptics, so a test that wants the strikes of one gate
    // must take the difference from an earlier reading.
    static int LightImpacts() {
        int n = 0;
        for (auto h : BaseAssets::HapticDevice::played()) n += h == BaseAssets::HapticTypes::LightImpact;
        return n;
    }

    HammerManager* hammers = nullptr;
    CameraShakeRig* shaker = nullptr;
};

TEST_F(GateTest, StrikeArithmetic) {
    struct Case {
        int value, addition;
        bool multiply;
        float damage;
        int want;
    } cases[] = {
        {0, 2, true, 3.9f, 6},            // 3.9 truncated to 3, times 2
        {0, 2, true, -2.7f, -4},          // truncated towards zero: -2
        {0, 3, true, 0.9f, 0},            // below one whole damage adds nothing
        {10, 1, false, 50, 11},           // without the multiplier the damage is ignored
        {5, -1, false, 3, 4},             // a negative addition lowers the number
        {0, 1, true, 1e20f, 2147483647},  // a damage past the integers saturates instead of overflowing
        {0, 1, true, NAN, 0},
    };
    // With the multiplier a strike adds addition times the truncated damage, without it just the
    // addition. A new gate per row keeps one result from feeding the next.
    for (const auto& c : cases) {
        Gate* g = MakeGate({{"value", c.value}, {"addition", c.addition}, {"multiplyValueWithDamage", c.multiply}});
        g->OnHit(c.damage);
        EXPECT_EQ(g->value, c.want) << c.value << " + " << c.addition << " x " << c.damage;
        // 2147483647 has no exact float, so the expected number goes through the same rounding, to
        // 2147483648.
        EXPECT_FLOAT_EQ(g->Value(), float(c.want));
    }
}

TEST_F(GateTest, TextsAndColoursFollowTheNumbersSign) {
    Gate* g = MakeGate();
    EXPECT_EQ(Label(g, "Header"), "POWER");
    EXPECT_EQ(Label(g, "Value"), "-5");
    EXPECT_EQ(LabelColor(g).r, 1);
    // The gate starts at -5 with an addition of 1, so 4, 1 and 1 strikes pass through -1, 0 and
    // +1. One step on each side of zero checks that 0 itself is neutral and has no sign.
    struct Step {
        int strikes;
        const char* text;
        eng::Color color;
    } steps[] = {{4, "-1", {1, 0, 0, 1}}, {1, "0", {0.5f, 0.5f, 0.5f, 1}}, {1, "+1", {0, 1, 0, 1}}};
    for (const auto& s : steps) {
        for (int i = 0; i < s.strikes; ++i) g->OnHit(1);
        EXPECT_EQ(Label(g, "Value"), s.text);
        const eng::Color c = LabelColor(g);
        // Red and green together tell the three colours apart: (1, 0) negative, (0.5, 0.5)
        // neutral, (0, 1) positive.
        EXPECT_EQ(c.r, s.color.r) << s.text;
        EXPECT_EQ(c.g, s.color.g) << s.text;
    }
    // The panel colours by the addition (+1): positive, on its own material instance.
    auto* panel = g->object().FindChild("Panel")->GetComponent<eng::MeshRenderer>();
    // Full blue fits the panel's positive colour alone; neutral has 0.5 and negative 0.
    EXPECT_EQ(panel->material()->color.b, 1);
}

TEST_F(GateTest, HeadersOfEverySpec) {
    const struct {
        Gate::Kind kind;
        const char* header;
    } cases[] = {{Gate::Kind::Power, "POWER"}, {Gate::Kind::FireRate, "FIRE RATE"}, {Gate::Kind::Range, "RANGE"},
                 {Gate::Kind::Year, "YEAR"},   {Gate::Kind::Money, "Money"},        {Gate::Kind(9), ""}};
    // Kind(9) is a number outside the listed kinds, which gets an empty header.
    for (const auto& c : cases) EXPECT_EQ(Gate::HeaderOf(c.kind), c.header);
    // Signed adds a plus above zero, leaves 0 bare and keeps a negative number's own minus.
    EXPECT_EQ(GateText::Signed(3), "+3");
    EXPECT_EQ(GateText::Signed(0), "0");
    EXPECT_EQ(GateText::Signed(-3), "-3");
}

TEST_F(GateTest, OnlyTheFirstStrikesMoveTheGate) {
    const struct {
        const char* reaction;
        float dz;     // per counted move
        float peakY;  // highest point of a move
    } cases[] = {{"GetCloser", -1, 0.4f}, {"MoveAway", 1, 0}, {"None", 0, 0}};
    for (const auto& c : cases) {
        Gate* g =
            MakeGate({{"value", 0}, {"hitReaction", c.reaction}, {"step", 1}, {"height", 1}, {"reactionSpeed", 2}});
        // The rig and the haptic list are shared by the three cases and keep counting, so each
        // case measures from its own start.
        const int shakesBefore = shaker->shakeCount, hapticsBefore = LightImpacts();
        // maxReactionCount is left at its default, and the checks expect three moves; the fourth
        // strike is there to go past that limit.
        for (int strike = 1; strike <= 4; ++strike) {
            g->OnHit(1);
            // The flag is set within OnHit, before a step runs. A gate with reaction None does not
            // raise it.
            EXPECT_EQ(g->reacting, strike <= 3 && c.dz != 0) << c.reaction << " strike " << strike;
            float peak = 0;
            // Thirty steps of 0.02 s give each move 0.6 s, enough to finish at reactionSpeed 2, so
            // no strike lands during a move here.
            for (int f = 0; f < 30; ++f) {
                engine.Step(0.02f);
                peak = std::max(peak, g->transform().position().y);
            }
            EXPECT_FALSE(g->reacting);
            const int moves = std::min(strike, 3);
            // For GetCloser the resting place runs 19, 18, 17 and stays at 17 on the fourth
            // strike; for MoveAway it runs 21, 22, 23, 23.
            EXPECT_NEAR(g->transform().position().z, 20 + c.dz * float(moves), 1e-3f) << c.reaction << " " << strike;
            if (strike <= 3) {
                // The peak is sampled once a step and may miss the top, so peakY is a lower bound,
                // not the height of 1.
                EXPECT_GE(peak, c.peakY) << c.reaction;
            }
        }
        EXPECT_EQ(g->value, 4);  // the fourth strike still counts
        // The counter goes on past the limit and also counts for reaction None, where nothing
        // moves.
        EXPECT_EQ(g->reactionCounter, 4);
        EXPECT_EQ(shaker->shakeCount - shakesBefore, 4);
        EXPECT_EQ(shaker->lastShake, CameraShakeRig::ShakeTypes::Light);
        EXPECT_EQ(LightImpacts() - hapticsBefore, 4);
    }
}

TEST_F(GateTest, AStrikeDuringAMoveIsCountedButMovesNothingMore) {
    Gate* g = MakeGate({{"value", 0}, {"hitReaction", "MoveAway"}, {"step", 2}, {"reactionSpeed", 1}});
    g->OnHit(1);
    engine.Step(0.02f);
    g->OnHit(1);  // the first move is still running
    EXPECT_EQ(g->reactionCounter, 2);
    for (int f = 0; f < 200 && g->reacting; ++f) engine.Step(0.02f);
    // One move of step 2 from 20 ends at 22; a second move queued by the later strike would reach
    // 24.
    EXPECT_NEAR(g->transform().position().z, 22, 1e-3f);
}

TEST_F(GateTest, ThreePlanksTakeTheFirstThreeStrikes) {
    Gate* g = MakeGate({{"obstacle", true}});
    PlankManager* planks = g->plankManager.get();
    ASSERT_NE(planks, nullptr);
    // startCount keeps the original number of planks as the divisor for the fill, because the
    // planks list shrinks with each break.
    EXPECT_EQ(planks->startCount, 3);
    int allBroken = 0;
    // Counts how often the event fires: once for the whole group, not once per plank.
    planks->OnAllBreaked.Add([&] { ++allBroken; });
    auto* fill = planks->fill.get();
    const float fills[] = {2.0f / 3, 1.0f / 3, 0};
    const int shakes = shaker->shakeCount;
    for (int strike = 0; strike < 3; ++strike) {
        g->Collect();  // locked: the player simply passes
        EXPECT_FALSE(g->collected);
        g->OnHit(10);
        EXPECT_EQ(g->value, -5) << "plank strikes leave the number";
        EXPECT_NEAR(fill->fillAmount, fills[strike], 1e-5f);
        EXPECT_EQ(int(planks->planks.size()), 2 - strike);
    }
    EXPECT_EQ(shaker->shakeCount, shakes);  // no shake for planks
    // Plank strikes do not use up the gate's limited moves.
    EXPECT_EQ(g->reactionCounter, 0);
    EXPECT_EQ(allBroken, 1);
    // The last break hides the plank display and switches off the trigger of the plank group.
    EXPECT_FALSE(planks->ui->activeSelf());
    EXPECT_FALSE(planks->col->enabled());
    // The broken boards fly (dynamic) and vanish after their delay.
    auto* board = g->object().FindChild("Planks/Plank 1/Board");
    // kGate builds the boards kinematic, so physics forces cannot move them until the break clears
    // the flag.
    EXPECT_FALSE(board->GetComponent<eng::Rigidbody>()->isKinematic);
    EXPECT_TRUE(board->GetComponent<DisappearAfter>()->running);
    // Eighty steps are 1.6 s. The fixture sets no delay, so DisappearAfter's defaults have to fit
    // within that time.
    for (int f = 0; f < 80; ++f) engine.Step(0.02f);
    EXPECT_FALSE(board->activeSelf());
    // Open now: the fourth strike changes the number, and the gate can be taken.
    g->OnHit(1);
    EXPECT_EQ(g->value, -4);
    planks->GetHit();  // nothing left to break
    g->Collect();
    EXPECT_TRUE(g->collected);
}

TEST_F(GateTest, CollectingAddsToTheRunValues) {
    // Applies to the year gate alone: 2 x 1.5 = 3, while a Power gate of 3 still pays 3.
    hammers->yearMultiplier = 1.5f;
    const struct {
        const char* kind;
        int value;
        int year;
        float power, fireRate, range;
    } cases[] = {
        {"Power", 3, 0, 3, 0, 0},  {"FireRate", 2, 0, 0, 2, 0},
        {"Range", 4, 0, 0, 0, 4},  {"Year", 2, 3, 0, 0, 0},  // 2 x 1.5
        {"Power", -7, 0, 0, 0, 0},                           // lowered and held at 0 by the hammer keeper
    };
    for (const auto& c : cases) {
        // One HammerManager serves all rows, so its totals are zeroed before each.
        hammers->year = 0;
        hammers->power = hammers->fireRate = hammers->range = 0;
        Gate* g = MakeGate({{"kind", c.kind}, {"value", c.value}});
        g->Collect();
        g->Collect();  // a second contact of the same pass pays nothing more
        // All four totals are checked in each row, so a gate that pays into the wrong one is
        // caught too.
        EXPECT_EQ(hammers->year, c.year) << c.kind;
        EXPECT_FLOAT_EQ(hammers->power, c.power) << c.kind;
        EXPECT_FLOAT_EQ(hammers->fireRate, c.fireRate) << c.kind;
        EXPECT_FLOAT_EQ(hammers->range, c.range) << c.kind;
        EXPECT_TRUE(g->scaleDown->animating) << c.kind;
    }
}

TEST_F(GateTest, AMoneyGatePaysWithFiveIcons) {
    // Written before the UIMoveManager is built, whose prefObject names it by its path under the
    // assets folder without .json.
    gametest::WriteFile(gametest::TestRoot() / "assets/UI/TestGateIcon.json",
                        R"({"template": {"name": "Icon", "components": [{"type": "Image"}, {"type": "UIMover"}]}})");
    Build(R"({"name": "Values", "components": [{"type": "ValueManager", "fields": {"MoveDuration": 0.5,
             "ValueList": [{"data": {"type": "Money"}}]}}]})");
    auto* icons = Build(R"({"name": "Icons", "components": [{"type": "UIMoveManager",
                           "fields": {"prefObject": "UI/TestGateIcon", "count": 8}}]})")
                      ->GetComponent<UIMoveManager>();
    Gate* g = MakeGate({{"kind", "Money"}, {"value", 30}});
    ValueManager* values = ValueManager::Instance();
    // The opening amount is read rather than assumed, so the test checks only what the gate adds.
    const float before = values->GetCurrent(Value::Type::Money);
    g->Collect();
    EXPECT_EQ(icons->index, 5);
    // Sixty steps are 1.2 s, longer than the MoveDuration of 0.5 s, so the icons' flight is over
    // before the money is checked.
    for (int f = 0; f < 60; ++f) engine.Step(0.02f);
    EXPECT_EQ(values->GetCurrent(Value::Type::Money), before + 30);
    // Passes when the gate is switched off or its scale is close to 0, since the scaleDown curve
    // ends at 0 after 0.2 s and either end state hides it.
    EXPECT_FALSE(g->object().activeSelf() && g->transform().localScale().x > 0.01f);  // shrunk away
}

TEST_F(GateTest, SwayRunsAboutTheRoadCentreAtGroundHeight) {
    Gate* g = MakeGate({{"move", true}, {"distance", 4}, {"moveSpeed", 1}});
    // An off-centre start at height 1 shows that the sway sets x and y itself and keeps z at 20.
    g->transform().SetPosition({3, 1, 20});
    std::vector<float> xs;
    for (int f = 0; f < 150; ++f) {
        engine.Step(0.02f);
        xs.push_back(g->transform().position().x);
        ASSERT_EQ(g->transform().position().y, 0);
        ASSERT_EQ(g->transform().position().z, 20);
    }
    // Half of distance 4 on each side of x = 0 gives the span from -2 to 2.
    EXPECT_EQ(xs[0], -2);           // the sway starts at the left end
    // Index 25 is 25 x 0.02 = 0.5 s into the sweep: -2 + 4 x 0.5 = 0. Index 50 is 1 s, the right
    // end.
    EXPECT_NEAR(xs[25], 0, 0.05f);  // a full sweep takes 1 / moveSpeed seconds
    EXPECT_NEAR(xs[50], 2, 1e-3f);
    EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), 2, 1e-4f);
    EXPECT_LT(xs.back(), 2);  // and turns back
    // Outside a run it stands still.
    BA::gameStatus = BA::GameStatus::Start;
    const float x = g->transform().position().x;
    engine.Step(0.02f);
    EXPECT_EQ(g->transform().position().x, x);
}

TEST_F(GateTest, LoadedGatesShowTheirAuthoredStateAndPlanksOnlyWhenObstacles) {
    for (bool obstacle : {false, true}) {
        nlohmann::json doc = nlohmann::json::parse(kGate);
        doc["components"][0]["fields"]["obstacle"] = obstacle;
        doc["components"][0]["fields"]["kind"] = "FireRate";
        eng::Object* o = Build(doc.dump());
        Gate* g = o->GetComponent<Gate>();
        // No step has run yet, so the labels and the planks' visibility are set while the gate is
        // being built.
        EXPECT_EQ(Label(g, "Header"), "FIRE RATE");
        EXPECT_EQ(Label(g, "Value"), "-5");
        EXPECT_EQ(o->FindChild("Planks")->activeSelf(), obstacle);
        engine.Step(0.02f);
        // Locked is asked after a step, since the gate finds its parts on its first tick.
        EXPECT_EQ(g->Locked(), obstacle);
    }
}

}  // namespace

namespace {

// The player's contact handling spaces gate collections by GateCollectThreshold; the second of two
// gates side by side is dropped, a lane of a year gate is not spaced.
TEST_F(GateTest, GateCollectionsAreSpacedByTheThreshold) {
    // With a threshold of 0.5 s, the contact 0.25 s after the first is dropped, and one exactly
    // 0.5 s after counts as far enough. Multiples of 0.25 are exact in binary, so this border case
    // is not blurred by rounding.
    const struct {
        double first, second;  // game times of the two contacts, exact in steps of 0.25 s
        bool taken;
    } cases[] = {{10, 10.25, false}, {20, 20.5, true}};
    eng::Object* player = Build(R"({"name": "Player", "components": [
        {"type": "PlayerManager", "fields": {"GateCollectThreshold": 0.5}}, {"type": "PlayerTriggers"}]})");
    auto* triggers = player->GetComponent<PlayerTriggers>();
    std::vector<std::pair<Gate*, Gate*>> pairs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Gate* a = Build(kGate)->GetComponent<Gate>();
        Gate* b = Build(kGate)->GetComponent<Gate>();
        // The contact handler takes a collider, and the root of kGate has none.
        a->object().AddComponent<eng::BoxCollider>();
        b->object().AddComponent<eng::BoxCollider>();
        pairs.emplace_back(a, b);
    }
    // Time only runs forward, so the contact times have to be listed in rising order across the
    // rows. The 1e-9 stops a tiny rounding difference from causing one step too many.
    auto runTo = [&](double t) {
        while (engine.time().time < t - 1e-9) engine.Step(0.25f);
        ASSERT_DOUBLE_EQ(engine.time().time, t);
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        auto [first, second] = pairs[i];
        runTo(c.first);
        triggers->OnTriggerEnter(*first->object().GetComponent<eng::BoxCollider>());
        runTo(c.second);
        triggers->OnTriggerEnter(*second->object().GetComponent<eng::BoxCollider>());
        // The first gate of the second pair is taken because its contact at 20 is far more than
        // 0.5 s after the pair at 10.
        EXPECT_TRUE(first->collected);
        EXPECT_EQ(second->collected, c.taken) << "second contact at " << c.second;
    }
}

TEST_F(GateTest, SoundsFollowTheHubsSwitch) {
    BA::SetSounds(false);
    EXPECT_FALSE(SoundManager::SoundsOn());
    BA::SetSounds(true);
    EXPECT_TRUE(SoundManager::SoundsOn());
}

// Every field of the gates' data model is reflected, so the dump shows it.
TEST(GatesReflection, EveryDataModelFieldIsReflected) {
    // A nested type is registered as Owner.Nested. An empty field list, as for RichTextScript,
    // checks that the type is registered and no more. The check runs one way: a listed name must
    // exist, but a new field of a class is noticed here only after it is added to its row.
    const struct {
        const char* type;
        std::vector<std::string> fields;
    } cases[] = {
        {"Gate",
         {"kind",
          "value",
          "addition",
          "multiplyValueWithDamage",
          "hitReaction",
          "step",
          "height",
          "reactionSpeed",
          "maxReactionCount",
          "move",
          "distance",
          "moveSpeed",
          "obstacle",
          "scaleDown",
          "popUp",
          "plankManager",
          "curveMover",
          "leftTarget",
          "rightTarget",
          "t",
          "increase",
          "reactionCounter",
          "reacting"}},
        {"GateText", {"infoType", "textMesh", "initialized"}},
        {"GateColorizer",
         {"valueType", "neutralColor", "positiveColor", "negativeColor", "textMesh", "img", "rndr", "initialized",
          "started"}},
        {"PlankManager", {"planks", "ui", "fill", "col", "startCount"}},
        {"Plank", {"rbs", "disappearAfters"}},
        {"FloorMaker", {"floorSize", "plank"}},
        {"MultiYearGate",
         {"totalWeightNeed", "animationSpeed", "values", "multiYearParts", "garbage", "animator", "newPercent"}},
        {"MultiYearPart", {"value", "rndr", "activeColor", "col", "activated"}},
        {"MultiYearText", {"gateIndex", "textMesh", "initialized"}},
        {"Garbage",
         {"entry", "pipeStart", "pipeEnd", "collectSpeed", "collectHeight", "pipeSpeed", "usePipe", "totalWeight"}},
        {"GarbageCollector",
         {"Amount", "pipeScale", "pipeOffset", "inPipeObject", "curveMover", "scaleAnimation", "rb", "col", "grb",
          "collected"}},
        {"GarbageDeactivator", {}},
        {"ParticleManager", {"particleClasses"}},
        {"ParticleManager.ParticleClass", {"name", "particleType", "particle", "poolCount", "particles", "i"}},
        {"SoundManager", {"soundList"}},
        {"SoundManager.Sound", {"name", "sound", "volume", "clips", "source"}},
        {"DamageIndicator",
         {"count", "prefText", "speed", "spread", "moveCurve", "scaleCurve", "damageTexts", "index", "colors"}},
        {"DamageIndicator.ColorClass", {"n", "colorType", "color"}},
        {"DamageTextScript",
         {"tr", "trMove", "txt", "active", "t", "moveCurve", "scaleCurve", "moveCurveLength", "scaleCurveLength",
          "speed", "isWorld", "trCamera"}},
        {"DamageIndicatorExample", {"world", "seconds", "t"}},
        {"TextSettings",
         {"font", "fontStyle", "fontSize", "alignment", "horizontalOverflow", "verticalOverflow", "color", "outline",
          "shadow", "shadowColor", "scale"}},
        {"TextScript", {"textData", "text"}},
        {"RichTextScript", {}},
        {"ScaleAnimation", {"runOnEnable", "scaleCurve", "tr", "onFinishEvent", "animating"}},
        {"DisappearAfter",
         {"runOnEnable", "delay", "childsHasRigidbody", "shrinkTime", "running", "tr", "rb", "anim", "t", "e",
          "startScale"}},
        {"ForceScript",
         {"forceType", "randomForce", "forceRange", "force", "direction", "centerTransform", "center", "radius",
          "continious", "runOnEnable", "forceChildren", "rb", "rbs"}},
        {"Explosive",
         {"explodeAtStart", "getChildren", "rigidbodies", "randomize", "_explosionForce", "explosionForce",
          "explosionRadius", "explosionCenter"}},
    };
    for (const auto& c : cases) {
        const eng::ClassInfo* info = eng::Reflection::Find(c.type);
        // ASSERT stops at an unregistered type because info is null then and the next line would
        // dereference it. Missing fields use EXPECT, so one run can report several of them.
        ASSERT_NE(info, nullptr) << c.type << " is not registered";
        for (const auto& f : c.fields) EXPECT_NE(info->FindField(f), nullptr) << c.type << "." << f;
    }
}

}  // namespace
