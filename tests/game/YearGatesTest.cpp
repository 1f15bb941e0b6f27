// Year gates: weight poured in by gathered pieces opens the door and lights the lanes; one lane
// taken closes the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/common/CurveMover.h"
#include "game/common/ScaleAnimation.h"
#include "game/hammers/HammerManager.h"
#include "game/hammers/gates/Garbage.h"
#include "game/hammers/gates/GarbageCollector.h"
#include "game/hammers/gates/GarbageDeactivator.h"
#include "game/hammers/gates/MultiYearGate.h"
#include "game/hammers/gates/MultiYearPart.h"
#include "game/hammers/gates/MultiYearText.h"
#include "tests/game/FrameFixture.h"

using BaseAssets::BA;
using eng::Vec3;

namespace {

// Three lanes (triggers authored off), their labels, a door and the container with its intake
// over the band at x = 5 and a pipe from (5, 3, 0) to (8, 3, 0).
const char* kYearGate = R"({
  "name": "Year Gate", "position": [0, 0, 30],
  "components": [
    {"type": "MultiYearGate", "fields": {"totalWeightNeed": 90, "animationSpeed": 0.5, "values": [1, 2, -1],
      "multiYearParts": [{"ref": 1}, {"ref": 2}, {"ref": 3}]}},
    {"type": "Animator", "fields": {"controller": "Animations/TestYearGate"}}
  ],
  "children": [
    {"id": 1, "name": "Lane 1", "position": [-2.6, 0, 0], "components": [
      {"type": "MultiYearPart", "fields": {"rndr": {"ref": 11}, "activeColor": [0, 1, 0, 1]}},
      {"type": "BoxCollider", "enabled": false, "fields": {"isTrigger": true}}],
      "children": [{"id": 11, "name": "Light", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer"}]},
                   {"name": "Text", "components": [{"type": "Text"}, {"type": "MultiYearText", "fields": {"gateIndex": 0}}]}]},
    {"id": 2, "name": "Lane 2", "components": [
      {"type": "MultiYearPart", "fields": {"rndr": {"ref": 12}, "activeColor": [0, 1, 0, 1]}},
      {"type": "BoxCollider", "enabled": false, "fields": {"isTrigger": true}}],
      "children": [{"id": 12, "name": "Light", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer"}]},
                   {"name": "Text", "components": [{"type": "Text"}, {"type": "MultiYearText", "fields": {"gateIndex": 1}}]}]},
    {"id": 3, "name": "Lane 3", "position": [2.6, 0, 0], "components": [
      {"type": "MultiYearPart", "fields": {"rndr": {"ref": 13}, "activeColor": [0, 1, 0, 1]}},
      {"type": "BoxCollider", "enabled": false, "fields": {"isTrigger": true}}],
      "children": [{"id": 13, "name": "Light", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer"}]},
                   {"name": "Text", "components": [{"type": "Text"}, {"type": "MultiYearText", "fields": {"gateIndex": 2}}]}]},
    {"name": "Door", "position": [0, 1, 0]},
    {"name": "Container", "position": [5, 0.5, 0], "components": [
      {"type": "Garbage", "fields": {"entry": {"ref": 21}, "pipeStart": {"ref": 22}, "pipeEnd": {"ref": 23},
        "collectSpeed": 4, "collectHeight": 1, "pipeSpeed": 4, "usePipe": false}},
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 1, 2]}}],
      "children": [{"id": 21, "name": "Entry", "position": [0, 2.5, 0]},
                   {"id": 22, "name": "PipeStart", "position": [0, 2.5, 0]},
                   {"id": 23, "name": "PipeEnd", "position": [3, 2.5, 0]}]}
  ]})";

// Supplies what the tests share: the door's animation files, a playing game, a HammerManager whose
// year the lanes change, and helpers that build a gate and the pieces that feed it.
class YearGateTest : public gametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        using gametest::WriteFile;
        const auto assets = gametest::TestRoot() / "assets";
        // The clip raises the door's local y from 1 to 3 over one second, so normalised time and
        // door height can be checked against each other: time 0.5 means y = 2.
        WriteFile(assets / "Animations/TestYearGate/Open.json",
                  R"({"type": "AnimationClip", "fields": {"length": 1, "loop": false, "tracks": [
                     {"path": "Door", "property": "LocalPosition", "keys": [[0, 0, 1, 0], [1, 0, 3, 0]]}]}})");
        // The state's speed is 0, so the animator does not advance the clip by itself. The
        // playback time moves only when the gate sets it, which is what the door test measures.
        WriteFile(assets / "Animations/TestYearGate.json",
                  R"({"type": "AnimatorController", "fields": {"layers": [{"name": "Base", "defaultState": "Open",
                     "states": [{"name": "Open", "clip": "Animations/TestYearGate/Open", "speed": 0}]}]}})");
        BA::gameStatus = BA::GameStatus::Playing;
        hammers =
            Build(R"({"name": "Hammers", "components": [{"type": "HammerManager"}]})")->GetComponent<HammerManager>();
    }
    // Builds the gate from the shared scene text, with the given fields written over those of its
    // first component. The overrides go in before the build because the fields are read, checked
    // and copied to the lanes while loading.
    MultiYearGate* MakeGate(const nlohmann::json& fields = nlohmann::json::object(), bool usePipe = false) {
        nlohmann::json doc = nlohmann::json::parse(kYearGate);
        for (auto& [k, v] : fields.items()) doc["components"][0]["fields"][k] = v;
        // The container is reached by position: the three lanes are children 0 to 2, the door is 3
        // and the container 4. Reordering the scene text means changing this index.
        doc["children"][4]["components"][0]["fields"]["usePipe"] = usePipe;
        MultiYearGate* gate = Build(doc.dump())->GetComponent<MultiYearGate>();
        engine.Step(0.02f);
        return gate;
    }
    static std::vector<bool> Lit(MultiYearGate* g) {
        std::vector<bool> out;
        for (const auto& p : g->multiYearParts) out.push_back(p->activated);
        return out;
    }
    // A piece riding the band: kinematic body, trigger collider, mover, shrink animation.
    GarbageCollector* Piece(Vec3 at, float amount, eng::Object** inPipe = nullptr) {
        eng::Object* o = engine.CreateObject("Piece");
        o->transform().SetPosition(at);
        // Layer 8 is where a piece rides; the tests below tell a piece tumbling in the open
        // container by its change to layer 15.
        o->layer = 8;
        auto* col = o->AddComponent<eng::BoxCollider>();
        col->size = {0.4f, 0.4f, 0.4f};
        col->isTrigger = true;
        auto* rb = o->AddComponent<eng::Rigidbody>();
        // Kinematic while riding, so the mover alone decides where the piece is and gravity does
        // not pull it off the band.
        rb->isKinematic = true;
        o->AddComponent<CurveMover>();
        // The curve takes the scale from 1 to 0 in 0.2 seconds; the disposal test reads the
        // shrunken scale.
        o->AddComponent<ScaleAnimation>()->scaleCurve = eng::AnimationCurve::Linear(0, 1, 0.2f, 0);
        auto* piece = o->AddComponent<GarbageCollector>();
        piece->Amount = amount;
        piece->pipeScale = {0.5f, 0.5f, 0.5f};
        // The optional child starts inactive, so a test can tell that the piece went through the
        // pipe by seeing the child switched on.
        if (inPipe) {
            *inPipe = engine.CreateObject("In Pipe", &o->transform());
            (*inPipe)->SetActive(false);
            piece->inPipeObject = *inPipe;
        }
        return piece;
    }
    HammerManager* hammers = nullptr;
};

// With a need of 90 and three lanes, the thresholds are 30, 60 and 90. A weight of 29 lights
// nothing, while exactly 30 lights the first lane, so reaching a threshold counts.
TEST_F(YearGateTest, WeightLightsTheLanesByThirdsAndIsIgnoredOnceFull) {
    MultiYearGate* g = MakeGate();
    Garbage* bin = g->garbage.get();
    ASSERT_NE(bin, nullptr);
    const struct {
        float weight;
        std::vector<bool> lit;
        float percent;
    } steps[] = {{29, {false, false, false}, 29.0f / 90},
                 {30, {true, false, false}, 30.0f / 90},
                 {60, {true, true, false}, 60.0f / 90},
                 {95, {true, true, true}, 1}};
    for (const auto& s : steps) {
        // AddGarbage takes an amount to add, while the table holds totals, so the difference is
        // passed: 29, then 1, 30 and 35. The last total, 95, is over the need and the fill is held
        // at 1.
        bin->AddGarbage(s.weight - bin->totalWeight);
        EXPECT_EQ(Lit(g), s.lit) << s.weight;
        EXPECT_FLOAT_EQ(g->newPercent, s.percent) << s.weight;
    }
    // Full: a later report (even a smaller total) changes nothing.
    bin->OnWeightChanged.Invoke(10);
    // A report of 10 would otherwise bring the fill down to 10 / 90, about 0.11.
    EXPECT_EQ(g->newPercent, 1);
    EXPECT_EQ(Lit(g), (std::vector<bool>{true, true, true}));
}

TEST_F(YearGateTest, ALitLaneLightsItsOwnMaterialAndOpensItsTrigger) {
    MultiYearGate* g = MakeGate();
    MultiYearPart* lane = g->multiYearParts[0].get();
    EXPECT_FALSE(lane->col->enabled());
    auto* other = g->multiYearParts[1]->rndr.get();
    // Lights the lane directly, without any weight, so that only the lane's own response is
    // tested.
    g->ActivateGate(0);
    EXPECT_TRUE(lane->col->enabled());
    EXPECT_EQ(lane->rndr->material()->color.g, 1);
    EXPECT_EQ(lane->rndr->material()->color.r, 0);
    EXPECT_EQ(other->material()->color.r, 1);  // only its own instance changed
    g->ActivateGate(7);                        // no such lane: nothing
}

TEST_F(YearGateTest, TakingOneLaneGivesItsYearsAndClosesTheOthers) {
    MultiYearGate* g = MakeGate();
    // With a multiplier of 1 the lane's value is added as it stands: 3 + 2 = 5.
    hammers->yearMultiplier = 1;
    hammers->year = 3;
    // An unlit lane gives nothing.
    g->multiYearParts[1]->Collect();
    EXPECT_EQ(hammers->year, 3);
    // The full 90 lights all three lanes, so the lanes not taken are closed by the choice and not
    // for want of weight.
    g->garbage->AddGarbage(90);
    MultiYearPart* second = g->multiYearParts[1].get();
    EXPECT_EQ(second->value, 2);  // copied from the gate's list when the gate was loaded
    second->Collect();
    EXPECT_EQ(hammers->year, 5);
    // The taken lane's trigger closes along with the others, yet activated stays true on all
    // three. Code that needs to know whether a lane can still be taken must not go by activated
    // alone.
    for (const auto& lane : g->multiYearParts) {
        EXPECT_FALSE(lane->col->enabled());
        EXPECT_TRUE(lane->activated);  // lanes never go dark
        EXPECT_EQ(lane->rndr->material()->color.g, 1);
    }
    // A contact with a neighbour in the same step finds it closed.
    g->multiYearParts[0]->Collect();
    second->Collect();
    // Had either late contact counted, the year would have moved on: lane 1 is worth 1 more and
    // lane 2 another 2.
    EXPECT_EQ(hammers->year, 5);
}

TEST_F(YearGateTest, LaneLabelsShowTheYearsSigned) {
    MultiYearGate* g = MakeGate();
    std::vector<std::string> texts;
    for (const char* lane : {"Lane 1/Text", "Lane 2/Text", "Lane 3/Text"})
        texts.push_back(g->object().FindChild(lane)->GetComponent<eng::Text>()->text);
    // Positive values get a plus sign written in front; -1 already carries its own sign.
    EXPECT_EQ(texts, (std::vector<std::string>{"+1", "+2", "-1"}));
    // A label for a lane the gate has no years for stays as it was.
    auto* label = g->object().FindChild("Lane 3/Text")->GetComponent<MultiYearText>();
    // The gate lists three values, so index 5 is out of range and Refresh must leave the text
    // alone.
    label->gateIndex = 5;
    label->Refresh(*g);
    EXPECT_EQ(label->textMesh->text, "-1");
}

TEST_F(YearGateTest, TheDoorFollowsTheFillAtItsSpeedAndStopsOnIt) {
    MultiYearGate* g = MakeGate();  // 0.5 of the opening per second
    auto door = [&] { return g->object().FindChild("Door")->transform().localPosition().y; };
    auto time = [&] { return g->animator->GetCurrentAnimatorStateInfo(0).normalizedTime; };
    // 45 of 90 sets a target of 0.5, but the door does not jump there: at 0.5 per second, one step
    // of 0.1 moves it by 0.05.
    g->garbage->AddGarbage(45);  // half
    engine.Step(0.1f);
    EXPECT_NEAR(time(), 0.05f, 1e-4f);
    // Nine more steps make one second in all, which is just enough to reach 0.5.
    for (int i = 0; i < 9; ++i) engine.Step(0.1f);
    EXPECT_NEAR(time(), 0.5f, 1e-4f);
    // Another half second at the same speed would carry the door on to 0.75 if it did not stop at
    // the target.
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    EXPECT_FLOAT_EQ(time(), 0.5f);  // landed exactly, and does not play on
    EXPECT_NEAR(door(), 2, 1e-3f);
    // The total is now 145, held to a fill of 1. Nine steps add 0.45 to the 0.5 already reached.
    g->garbage->AddGarbage(100);
    for (int i = 0; i < 9; ++i) engine.Step(0.1f);
    EXPECT_NEAR(time(), 0.95f, 1e-4f);
    // The first of these two steps covers the last 0.05, and the second shows that the door stays
    // at the end.
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_FLOAT_EQ(time(), 1);
}

// The need is what the weight is divided by, so zero can give no fill. Loaded content is refused
// with an exception, whereas a gate made in code has to cope with it at run time.
TEST_F(YearGateTest, AZeroNeedIsAContentErrorNamingTheGate) {
    nlohmann::json doc = nlohmann::json::parse(kYearGate);
    doc["components"][0]["fields"]["totalWeightNeed"] = 0;
    // Caught by hand because the message matters: it has to name both the gate and the field, so
    // that the faulty scene entry can be found.
    try {
        Build(doc.dump());
        FAIL() << "a year gate with no weight need was accepted";
    } catch (const eng::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Year Gate"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("totalWeightNeed"), std::string::npos) << e.what();
    }
    // Made in code, it lights nothing and says why, once.
    eng::Object* o = engine.CreateObject("Coded Gate");
    auto* g = o->AddComponent<MultiYearGate>();
    g->totalWeightNeed = 0;
    // Reported twice so that the count below can tell one message per gate from one message per
    // report.
    g->OnWeightChanged(10);
    g->OnWeightChanged(20);
    EXPECT_EQ(g->newPercent, 0);
    int errors = 0;
    // Only entries naming this gate are counted, so other log lines do not disturb the result.
    for (const auto& e : eng::Log::Entries()) errors += e.text.find("Coded Gate") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

// Runs the same ride twice, first dropping straight into the open container and then through the
// pipe. The weight must come out the same, while the piece's body, layer and scale end up
// different.
TEST_F(YearGateTest, APieceIsPulledInAndAddsItsWeightOnceWhenItDrops) {
    for (bool pipe : {false, true}) {
        MultiYearGate* g = MakeGate({}, pipe);
        Garbage* bin = g->garbage.get();
        eng::Object* inPipe = nullptr;
        // Riding the band towards the intake.
        GarbageCollector* piece = Piece(bin->transform().position() + Vec3{0, 0, -4}, 10, &inPipe);
        engine.Step(0.02f);
        // The path runs from 4 units before the container to 4 units beyond it, so the piece meets
        // the intake's trigger on the way and is not placed in it.
        piece->curveMover->StartCurve(&piece->transform(), piece->transform().position(), 0,
                                      bin->transform().position() + Vec3{0, 0, 4}, 1, true, false, nullptr);
        std::vector<float> weights;
        bool sawPipe = false;
        // 400 steps of 0.02 are 8 seconds. The pipe child is looked at after every step because it
        // is on only for part of the ride and off again at the end.
        for (int f = 0; f < 400; ++f) {
            engine.Step(0.02f);
            weights.push_back(bin->totalWeight);
            sawPipe = sawPipe || inPipe->activeSelf();
        }
        EXPECT_TRUE(piece->collected) << pipe;
        EXPECT_EQ(piece->grb.get(), bin);
        // A piece counted at the touch and again at the drop would give 20.
        EXPECT_EQ(bin->totalWeight, 10) << pipe;
        EXPECT_EQ(std::count(weights.begin(), weights.end(), 0.0f) > 0, true);  // not at the first touch
        // On both routes the piece ends as a body moved by physics, no longer by the mover.
        EXPECT_FALSE(piece->rb->isKinematic) << pipe;
        EXPECT_EQ(sawPipe, pipe);
        EXPECT_FALSE(inPipe->activeSelf());
        // Without a pipe it tumbles as a solid body on the container layer; through a pipe it keeps both.
        EXPECT_EQ(piece->col->isTrigger, pipe);
        EXPECT_EQ(piece->object().layer, pipe ? 8 : 15);
        if (pipe) {
            // This is the pipeScale given in Piece; the piece keeps it after leaving the pipe.
            EXPECT_EQ(piece->transform().localScale().x, 0.5f);
        }
        // A second container ignores it; so does the first on another contact.
        eng::Object* other = Build(R"({"name": "Other", "components": [{"type": "Garbage"}]})");
        piece->Collect(other->GetComponent<Garbage>(), false);
        piece->Collect(bin, false);
        // One more second gives a wrongly accepted second pull time to finish and add its weight
        // before the totals are read.
        for (int f = 0; f < 50; ++f) engine.Step(0.02f);
        EXPECT_EQ(other->GetComponent<Garbage>()->totalWeight, 0);
        EXPECT_EQ(bin->totalWeight, 10);
        // Both passes build at the same place, so the old container has to go or the next piece
        // could meet it as well.
        engine.Destroy(&g->object());
        engine.Destroy(&piece->object());
        engine.Step(0.02f);
    }
}

// A band's worth of pieces riding in bunched together, on a layer that ignores itself as the
// project's does: each piece is pulled in and counted once, through the pipe and into the bin.
TEST_F(YearGateTest, BunchedRidersAreEachCountedOnce) {
    constexpr int kPieces = 40;
    eng::PhysicsWorld::Instance().SetLayersMeet(8, 8, false);
    for (bool pipe : {false, true}) {
        // The need equals the whole load, 40 pieces of 2 each, so a single piece missed keeps the
        // fill below 1.
        MultiYearGate* g = MakeGate({{"totalWeightNeed", kPieces * 2}}, pipe);
        Garbage* bin = g->garbage.get();
        std::vector<GarbageCollector*> pieces;
        // Pieces stand 0.02 apart along the band and at most 0.04 across it, while each collider
        // is 0.4 wide. All 40 therefore overlap their neighbours and reach the intake within 0.78
        // units of each other.
        for (int i = 0; i < kPieces; ++i)
            pieces.push_back(Piece(bin->transform().position() + Vec3{0.01f * float(i % 5), 0, -4 - 0.02f * float(i)}, 2));
        engine.Step(0.02f);
        // Each path is 8 units long from the piece's own start, so the bunch keeps its spacing as
        // it passes the intake.
        for (GarbageCollector* p : pieces)
            p->curveMover->StartCurve(&p->transform(), p->transform().position(), 0,
                                      p->transform().position() + Vec3{0, 0, 8}, 1, true, false, nullptr);
        for (int f = 0; f < 400; ++f) engine.Step(0.02f);
        int collected = 0;
        for (GarbageCollector* p : pieces) collected += p->collected && p->grb.get() == bin;
        EXPECT_EQ(collected, kPieces) << pipe;
        // The fill is capped at 1 and would hide a piece counted twice; the total weight shows it.
        EXPECT_EQ(bin->totalWeight, kPieces * 2) << pipe;
        EXPECT_EQ(g->newPercent, 1) << pipe;
        engine.Destroy(&g->object());
        for (GarbageCollector* p : pieces) engine.Destroy(&p->object());
        engine.Step(0.02f);
    }
}

// Pieces dropped into an open container tumble onto what lies below; once one has lain still for
// a moment it stops being simulated and stays where it came to rest, so that a settled pile costs
// nothing per step. One still falling (nothing below it) goes on falling.
TEST_F(YearGateTest, PiecesSettledInAnOpenContainerStayPut) {
    constexpr int kPieces = 6;
    eng::PhysicsWorld::Instance().SetLayersMeet(8, 8, false);
    // The same drop with and without something to land on: resting pieces must be frozen, falling
    // ones must not.
    for (bool floor : {true, false}) {
        MultiYearGate* g = MakeGate({{"totalWeightNeed", kPieces}});
        Garbage* bin = g->garbage.get();
        eng::Object* ground = nullptr;
        if (floor) {
            ground = engine.CreateObject("Floor");
            // The floor is 0.2 thick and centred 0.4 below the container, so its top lies 0.3
            // below the container's centre. It is 6 wide to catch pieces that roll aside.
            ground->transform().SetPosition(bin->transform().position() + Vec3{0, -0.4f, 0});
            ground->AddComponent<eng::BoxCollider>()->size = {6, 0.2f, 6};
        }
        std::vector<GarbageCollector*> pieces;
        for (int i = 0; i < kPieces; ++i) pieces.push_back(Piece(bin->transform().position() + Vec3{0, 0, -2}, 1));
        engine.Step(0.02f);
        // Collect is called directly, so no band ride or trigger contact is needed, and all six
        // pieces are pulled in from the same point at once.
        for (GarbageCollector* p : pieces) p->Collect(bin, false);
        for (int f = 0; f < 400; ++f) engine.Step(0.02f);
        EXPECT_EQ(bin->totalWeight, kPieces) << floor;
        std::vector<Vec3> rest;
        for (GarbageCollector* p : pieces) {
            EXPECT_EQ(p->object().layer, 15) << floor;
            // Kinematic here means the piece has been taken out of the simulation. With no floor
            // it never lies still, so it must remain a moving body.
            EXPECT_EQ(p->rb->isKinematic, floor) << floor;
            if (floor) {
                EXPECT_NEAR(p->transform().position().y, bin->transform().position().y, 1.5f);
            }
            rest.push_back(p->transform().position());
        }
        // One more second of steps, in which a piece still simulated could slide or be pushed by
        // the others.
        for (int f = 0; f < 50; ++f) engine.Step(0.02f);
        if (floor) {
            for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(pieces[i]->transform().position(), rest[i]) << i;
        }
        engine.Destroy(&g->object());
        // The floor exists in the first pass only.
        if (ground) engine.Destroy(ground);
        for (GarbageCollector* p : pieces) engine.Destroy(&p->object());
        engine.Step(0.02f);
    }
}

// The zone's trigger is a slab whose top lies at y = -4.5. The piece starts above it at y = -2 and
// has to fall in, so the contact comes from the physics step and not from a direct call.
TEST_F(YearGateTest, DisposalZonesShrinkPiecesAway) {
    eng::Object* zone = engine.CreateObject("Disposal");
    zone->transform().SetPosition({0, -5, 0});
    zone->AddComponent<eng::BoxCollider>()->isTrigger = true;
    zone->GetComponent<eng::BoxCollider>()->size = {10, 1, 10};
    zone->AddComponent<GarbageDeactivator>();
    GarbageCollector* piece = Piece({0, -2, 0}, 5);
    engine.Step(0.02f);
    // Pieces are made kinematic and this one has no path to follow, so without this line it would
    // hang where it was put.
    piece->rb->isKinematic = false;  // falling
    // The loop ends as soon as the piece is switched off, and after 120 steps at the latest, so a
    // piece that is never removed fails the check below and does not hang the test.
    for (int f = 0; f < 120 && piece->object().activeSelf(); ++f) engine.Step(0.02f);
    EXPECT_FALSE(piece->object().activeSelf());
    // The piece is switched off but not destroyed, so its scale can still be read. A value below
    // 0.5 shows that it shrank first and did not vanish at full size.
    EXPECT_LT(piece->transform().localScale().x, 0.5f);
}

}  // namespace
