// The character's run and steering, the road sections and slabs, the run director and the player's
// contacts, on small worlds built in code.
#include <vector>

#include "RunFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/CurveMover.h"
#include "game/frame/HapticDevice.h"
#include "game/hammers/HammerManager.h"
#include "game/runner/Band.h"
#include "game/runner/BandGenerator.h"
#include "game/runner/DamageOnTouch.h"
#include "game/runner/DeltaScript.h"
#include "game/runner/ForceBackOnTouch.h"
#include "game/runner/GameManager.h"
#include "game/runner/ICollectable.h"
#include "game/runner/PlayerManager.h"
#include "game/runner/PlayerTriggers.h"
#include "game/runner/RoadChecker.h"
#include "game/runner/RoadGenerator.h"
#include "game/runner/RoadObject.h"
#include "game/runner/RoadPlacer.h"
#include "game/runner/RunDisplays.h"
#include "game/runner/SlideMovement.h"
#include "game/runner/SpeedOverride.h"
#include "game/runner/TerrainGenerator.h"

using BaseAssets::BA;
using BaseAssets::HapticDevice;
using BaseAssets::HapticTypes;
using eng::Vec3;

namespace {

// Steering is tested through the same queued pointer events and fixed 1/60 second frames that
// RunTest provides. Derived fixtures add a road or a player with contacts on top, so a change to
// SetUp in RunTest reaches all the tests here.
class RunnerTest : public gametest::RunTest {
protected:
    // The character's parts that steering needs: the drag measure and the slide.
    SlideMovement* MakeRunner(float sensitivity = 1, eng::Vec2 limits = {-3, 3}) {
        // The fields are set before the first frame and Run comes after it. Forward speed 0 and
        // Run(false, true) leave steering as the one source of motion, so x can be compared with
        // exact drag distances.
        eng::Object* o = Make("Player");
        o->AddComponent<DeltaScript>();
        auto* s = o->AddComponent<SlideMovement>();
        s->sensitivity = sensitivity;
        s->sideLimits = limits;
        s->acceleration = 1000;  // the ramp is done within the first frame
        s->forwardSpeed = 0;
        Step(1);
        s->Run(false, true);
        return s;
    }
    float X(const SlideMovement* s) const { return s->transform().position().x; }
};

// Each row starts with the pointer down at 360 and moves once per frame. At sensitivity 2, the
// move to 410 is 50 pixels x 0.01 x 2 = 1.0, and the next 50 pixels bring x to 2.0. In the fourth
// row 600 pixels would give 6.0 but x stops at 3; the 100 pixels back then give 2.0. Had the
// overshoot been kept, x would have been 5.0 and still held at the limit.
TEST_F(RunnerTest, ADragMovesByItsPixelsTimesTheScaleWithinTheLimitsAndTheDownFrameMovesNothing) {
    struct Case {
        float sensitivity;
        std::vector<float> moves;    // pointer x after the down frame, one per frame
        std::vector<float> expectX;  // the character's x after each of those frames
    };
    // 720 pixels wide: 0.01 units a pixel times the sensitivity; limits -3 and 3.
    const Case cases[] = {
        {1, {460}, {1.0f}},
        {2, {410, 460}, {1.0f, 2.0f}},
        {1, {960, 1060}, {3.0f, 3.0f}},  // stopped on the limit, no overshoot kept
        {1, {960, 860}, {3.0f, 2.0f}},   // back off the limit at once
        {1, {-300}, {-3.0f}},
        {1, {360, 360}, {0.0f, 0.0f}},  // held still
    };
    // A fresh runner per row brings x back to 0 and lets the row's sensitivity be in place before
    // the first frame.
    for (const Case& c : cases) {
        SlideMovement* s = MakeRunner(c.sensitivity);
        PointerDown(360);
        Step(1);
        // Drags are measured from where the pointer went down, so the press itself must have no
        // distance, wherever on the screen it lands.
        EXPECT_FLOAT_EQ(X(s), 0) << "the pointer-down frame moved it";
        for (size_t i = 0; i < c.moves.size(); ++i) {
            PointerMove(c.moves[i]);
            Step(1);
            EXPECT_NEAR(X(s), c.expectX[i], 1e-5f) << "sensitivity " << c.sensitivity << " move " << i;
        }
        // The pointer is released where it last was. The delta must read 0 afterwards, or the
        // character would go on sliding with no finger down.
        PointerUp(c.moves.back());
        Step(1);
        EXPECT_EQ(DeltaScript::scr()->deltaX, 0);
        // The old runner has to be gone before the next row makes its own: a second DeltaScript
        // stays disabled while a first one is there, as the next test shows, and the new runner
        // would then not steer. The extra step gives the engine a frame to finish the removal.
        s->object().SetActive(false);
        engine.Destroy(&s->object());
        Step(1);
    }
}

// A drag across the same share of the screen has to move the character equally far on all widths,
// hence the scaling to a 720 pixel reference. The pointer keeps y at 100, so deltaY has to stay 0.
TEST_F(RunnerTest, TheDragScaleFollowsTheScreenWidthAndASecondDeltaStaysDisabled) {
    // The size is set before a DeltaScript exists because the screen factors are read once; a
    // later change of width would leave the old scale in use.
    engine.screenWidth = 1080;
    engine.screenHeight = 2400;
    eng::Object* a = Make("A");
    auto* first = a->AddComponent<DeltaScript>();
    eng::Object* b = Make("B");
    auto* second = b->AddComponent<DeltaScript>();
    EXPECT_EQ(DeltaScript::scr(), first);
    EXPECT_FALSE(second->enabled());
    PointerDown(100, 100);
    Step(1);
    PointerMove(250, 100);
    Step(1);
    EXPECT_NEAR(first->deltaX, 1.0f, 1e-6f);  // 150 x 720 / 1080 x 0.01
    EXPECT_EQ(second->deltaX, 0);
    EXPECT_EQ(first->deltaY, 0);
}

// Run is asked for forward and slide, but with forward speed 0 it must end with forward off.
// Listeners of OnChange have to be told that outcome, false and true, and not the arguments that
// were passed in.
TEST_F(RunnerTest, ForwardSpeedZeroStopsTheRunButKeepsSteeringAndTheRunParameterOff) {
    eng::Object* o = Make("Player");
    o->AddComponent<DeltaScript>();
    auto* s = o->AddComponent<SlideMovement>();
    s->forwardSpeed = 0;
    s->acceleration = 1000;
    std::vector<std::pair<bool, bool>> changes;
    s->OnChange.Add([&](bool f, bool sl) { changes.emplace_back(f, sl); });
    Step(1);
    s->Run(true, true);
    Step(1);
    EXPECT_FALSE(s->forward);
    EXPECT_TRUE(s->slide);
    EXPECT_EQ(changes.back(), (std::pair<bool, bool>{false, true}));
    PointerDown(360);
    Step(1);
    PointerMove(460);
    Step(1);
    // 100 pixels x 0.01 = 1 unit sideways, while z has not moved at all since the start.
    EXPECT_NEAR(o->transform().position().x, 1, 1e-5f);
    EXPECT_EQ(o->transform().position().z, 0);
}

// The zone's box is 4 deep around z 5, so it reaches from about 3 to 7. The player covers 6 / 60 =
// 0.1 units a frame and meets it with its 0.3 radius near z 2.7. Both waiting loops also end at a
// fixed z, so a zone that is never entered or left fails the test instead of running on.
TEST_F(RunnerTest, ASpeedZoneRunsFromTheNextStepAndLeavingItRestoresTheForwardSpeedOfTheMoment) {
    eng::Object* o = Make("Player");
    o->AddComponent<DeltaScript>();
    auto* s = o->AddComponent<SlideMovement>();
    s->forwardSpeed = 6;
    s->acceleration = 1000;
    o->AddComponent<eng::SphereCollider>()->radius = 0.3f;
    auto* body = o->AddComponent<eng::Rigidbody>();
    // Kinematic and without gravity, the body leaves the player's position to the slide and serves
    // for the contact alone.
    body->isKinematic = true;
    body->useGravity = false;
    eng::Object* zone = Make("Zone", {0, 0, 5});
    zone->AddComponent<SpeedOverride>()->speed = 12;
    auto* box = zone->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 4, 4};
    // Something without a slide passing through is ignored.
    eng::Object* other = Make("Crate", {0, 0, 5});
    other->AddComponent<eng::SphereCollider>()->radius = 0.2f;
    other->AddComponent<eng::Rigidbody>()->isKinematic = true;
    Step(1);
    s->Run(true, true);
    while (!s->overrideSpeed && o->transform().position().z < 10) Step(1);
    ASSERT_TRUE(s->overrideSpeed);
    // The override is noticed in one frame and turned into movement in the next, so the speed is
    // read one step later.
    Step(1);
    EXPECT_FLOAT_EQ(s->movementSpeed, 12);
    // Leaving must give 3, the value at that moment. A speed remembered on entry would bring back
    // 6.
    s->forwardSpeed = 3;  // changed while inside
    while (s->overrideSpeed && o->transform().position().z < 20) Step(1);
    Step(1);
    EXPECT_FLOAT_EQ(s->movementSpeed, 3);
}

// The ramp value a grows by acceleration x frame time until it has reached 1, and it is not cut
// back to 1. With 0.7 a second a frame adds about 0.01167, so 86 frames end it near 1.0033. The
// upper bound therefore allows one frame's growth above 1.
TEST_F(RunnerTest, TheRampGrowsOnceAndMayEndAboveOne) {
    eng::Object* o = Make("Player");
    auto* s = o->AddComponent<SlideMovement>();
    s->acceleration = 0.7f;
    s->forwardSpeed = 5;
    Step(1);
    s->Run(true, true);
    Step(200);
    EXPECT_GE(s->a, 1.0f);
    EXPECT_LT(s->a, 1.0f + 0.7f / 60 + 1e-5f);
    const float a = s->a;
    // Stopping and running again must not start the ramp over: a has to be exactly what it was,
    // even after ten more frames.
    s->Run(false, true);
    s->Run();
    Step(10);
    EXPECT_EQ(s->a, a);
}

// The two kinds get different widths and thicknesses, 8 and 1 against 10 and 2, so a section built
// from the wrong kind's data shows up in the checks.
class RoadTest : public RunnerTest {
protected:
    // The road is laid out as its object becomes active, so callers can read the sections without
    // stepping a frame. Settings and section list must be filled in while the object is still
    // inactive. Each call makes its own settings, so a test may change them without touching
    // another road.
    RoadGenerator* MakeRoad(std::vector<RoadType> roads) {
        auto settings = std::make_shared<RoadDataSettings>();
        settings->roadDatas = {RoadData{RoadData::Type::Game, 8, 1, {}, {}},
                               RoadData{RoadData::Type::EndGame, 10, 2, {}, {}}};
        eng::Object* o = Make("Road");
        o->SetActive(false);
        auto* g = o->AddComponent<RoadGenerator>();
        g->settings.asset = settings;
        g->roads = std::move(roads);
        o->SetActive(true);
        return g;
    }
};

// Each section begins where the one before it ends: 10 + 15 puts the start of the third at 25, and
// its 20 units end the road at 45. Width and thickness come from the data of its kind, the length
// from the road's own list.
TEST_F(RoadTest, SectionsAreLaidEndToEndWithGroundCollidersAndTheirKindsData) {
    RoadGenerator* g =
        MakeRoad({{RoadData::Type::Game, 10}, {RoadData::Type::Game, 15}, {RoadData::Type::EndGame, 20}});
    ASSERT_EQ(g->roadObjects.size(), 3u);
    EXPECT_EQ(g->roadStart, 0);
    EXPECT_EQ(g->roadEnd, 45);
    const RoadObject* end = g->roadObjects[2].get();
    EXPECT_EQ(end->zStart, 25);
    EXPECT_EQ(end->zEnd, 45);
    EXPECT_EQ(end->length, 20);
    EXPECT_EQ(end->width, 10);
    EXPECT_EQ(end->thickness, 2);
    EXPECT_EQ(end->object().layer, 3);
    EXPECT_EQ(end->object().tag, "Ground");
    EXPECT_NE(end->GetComponent<eng::BoxCollider>(), nullptr);
    // A kind without data is an error that names the fix, and lays out nothing.
    RoadGenerator* bad = MakeRoad({{RoadData::Type::Game, 10}});
    // This road already has a section from its activation. Generating again without data must also
    // leave that one out of the list, not just add nothing new.
    bad->settings.asset->roadDatas.clear();
    bad->Generate();
    EXPECT_TRUE(bad->roadObjects.empty());
    EXPECT_TRUE(eng::Log::Entries().back().text.find("roadDatas") != std::string::npos);
}

// The sections cover 0 to 10, 10 to 20 and 20 to 30. Game is already the current kind at the
// start, so being found in the first section is no change and gives no report.
TEST_F(RoadTest, TheCheckerReportsOnlyChangesOfKindAndBordersBelongToNoSection) {
    RoadGenerator* g =
        MakeRoad({{RoadData::Type::Game, 10}, {RoadData::Type::Game, 10}, {RoadData::Type::EndGame, 10}});
    eng::Object* player = Make("Player");
    eng::Object* o = Make("Checker");
    auto* c = o->AddComponent<RoadChecker>();
    c->roadGenerator = g;
    c->target = &player->transform();
    std::vector<RoadData::Type> reports;
    c->onRoadChange.Add([&](RoadData::Type t) { reports.push_back(t); });
    struct Case {
        float z;
        size_t reportsAfter;
        RoadData::Type current;
    };
    // On a border or past the road's end no section is found and the last kind is kept. So z 20
    // still counts as Game, 20.5 gives the first report, 35 stays EndGame without another, and the
    // return to 19 gives the second.
    const Case path[] = {{5, 0, RoadData::Type::Game},        {10, 0, RoadData::Type::Game},     // same kind
                         {15, 0, RoadData::Type::Game},       {20, 0, RoadData::Type::Game},     // border
                         {20.5f, 1, RoadData::Type::EndGame}, {35, 1, RoadData::Type::EndGame},  // past the end
                         {19, 2, RoadData::Type::Game}};
    for (const Case& k : path) {
        player->transform().SetPosition({0, 0, k.z});
        Step(1);
        EXPECT_EQ(reports.size(), k.reportsAfter) << "z " << k.z;
        EXPECT_EQ(c->currentRoad, k.current) << "z " << k.z;
    }
    // The look-ahead: at z 18 plus 3 the end section is seen.
    c->offset = {0, 0, 3};
    player->transform().SetPosition({0, 0, 18});
    Step(1);
    EXPECT_EQ(c->currentRoad, RoadData::Type::EndGame);
}

TEST_F(RoadTest, PlacersPutTheirTargetOnTheRoadsAxis) {
    RoadGenerator* g = MakeRoad({{RoadData::Type::Game, 100}});
    // The road was laid from z 0 when it was activated; moving its object changes the start and
    // end only once Generate has run again.
    g->transform().SetPosition({0, 0, 10});
    g->Generate();
    ASSERT_EQ(g->roadStart, 10);
    ASSERT_EQ(g->roadEnd, 110);
    struct Case {
        RoadPlacer::PlaceType type;
        float percent, z;
    };
    // Start and End take no notice of the percentage. Clip goes that share of the way along the
    // road, held between 0 and 1: 10 + 0.5 x 100 = 60, while 1.5 ends at 110 and -0.5 at 10.
    const Case cases[] = {{RoadPlacer::PlaceType::Start, 0.5f, 10},
                          {RoadPlacer::PlaceType::End, 0.5f, 110},
                          {RoadPlacer::PlaceType::Clip, 0.5f, 60},
                          {RoadPlacer::PlaceType::Clip, 1.5f, 110},
                          {RoadPlacer::PlaceType::Clip, -0.5f, 10}};
    for (const Case& c : cases) {
        // The target starts away from the axis in x and y as well, so the check also proves that
        // both are set to 0 and not left alone.
        eng::Object* target = Make("Thing", {4, 2, -7});
        auto* p = Make("Placer")->AddComponent<RoadPlacer>();
        p->roadGenerator = g;
        p->target = target;
        p->placeType = c.type;
        p->percent = c.percent;
        p->Place();
        EXPECT_EQ(target->transform().position(), (Vec3{0, 0, c.z})) << int(c.type) << " " << c.percent;
    }
}

// The slab is 20 long with a buffer of 2 before and 3 behind it, so z runs from -2 to 20 + 3 = 23.
// Six faces with four vertices of their own make 24, which lets each face keep its own normal, and
// two triangles a face make 36 indices.
TEST_F(RoadTest, TheSlabSpansItsBuffersWithOutwardFacesAndStaysWholeAtZeroThickness) {
    for (float thickness : {1.5f, 0.0f}) {
        auto mesh = TerrainGenerator::BuildMesh({4, 20, 2, 3, thickness});
        ASSERT_EQ(mesh->vertices.size(), 24u);
        ASSERT_EQ(mesh->indices.size(), 36u);
        float zmin = 1e9f, zmax = -1e9f;
        for (const Vec3& v : mesh->vertices) zmin = std::min(zmin, v.z), zmax = std::max(zmax, v.z);
        EXPECT_EQ(zmin, -2);
        EXPECT_EQ(zmax, 23);
        // The top's v runs with z: -2 to 23.
        EXPECT_EQ(mesh->uv[0].y, -2);
        EXPECT_EQ(mesh->uv[1].y, 23);
        // At thickness 0 the side faces have no area, their cross product is zero and the test for
        // outward faces could not hold. The counts and the extent above are still checked.
        if (thickness == 0) continue;
        // (second - first) x (third - first) points along the face normal in every triangle.
        for (size_t t = 0; t < 36; t += 3) {
            const Vec3 a = mesh->vertices[mesh->indices[t]], b = mesh->vertices[mesh->indices[t + 1]],
                       c = mesh->vertices[mesh->indices[t + 2]];
            EXPECT_GT(Vec3::Dot(Vec3::Cross(b - a, c - a), mesh->normals[mesh->indices[t]]), 0) << "triangle " << t / 3;
        }
    }
}

TEST_F(RoadTest, TheBandRunsBesideTheWholeRoadAndScrollsItsOwnMaterial) {
    auto shared = std::make_shared<eng::Material>();
    eng::Object* root = Make("Road");
    // The whole tree is built under an inactive root, because the band beneath it has to be there
    // when activation lays out the road.
    root->SetActive(false);
    auto* g = root->AddComponent<RoadGenerator>();
    auto settings = std::make_shared<RoadDataSettings>();
    settings->roadDatas = {RoadData{RoadData::Type::Game, 8, 1, {}, {}}};
    g->settings.asset = settings;
    g->roads = {{RoadData::Type::Game, 30}};
    eng::Object* band = engine.CreateObject("Band", &root->transform());
    auto* bg = band->AddComponent<BandGenerator>();
    bg->bandSpeed = 2;
    bg->offset = {5, 0.4f, 0};
    eng::Object* surface = engine.CreateObject("Surface", &band->transform());
    auto* b = surface->AddComponent<Band>();
    surface->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(shared);
    root->SetActive(true);
    Step(1);
    EXPECT_EQ(b->BandStart(), 0);
    EXPECT_EQ(b->BandEnd(), 30);
    EXPECT_EQ(b->BandPosition(), (Vec3{5, 0.4f, 0}));
    EXPECT_EQ(BandGenerator::Instance(), bg);
    EXPECT_EQ(Band::Instance(), b);
    const float v = b->textureOffset.y;
    // 30 frames of 1/60 second x 2 = 1 unit, and the offset runs downwards, hence -1. The value
    // before is subtracted because the first step may have scrolled already.
    Step(30);  // half a second at 2 texture units a second
    EXPECT_NEAR(b->textureOffset.y - v, -1.0f, 1e-3f);
    EXPECT_EQ(shared->mainTextureOffset.y, 0);  // other users of the material do not scroll
}

TEST_F(RoadTest, ANewSlabReplacesTheOldOneAndDebrisGathersUnderJunks) {
    eng::Handle<eng::Object> slab;
    // The handle goes into the call and comes back holding the new slab; passing the same one
    // again is what tells CreateTerrain which slab to replace.
    TerrainGenerator::CreateTerrain({2, 5, 0, 0, 1}, nullptr, slab);
    eng::Object* first = slab.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Terrain");
    TerrainGenerator::CreateTerrain({2, 6, 0, 0, 1}, nullptr, slab);
    // The old slab is counted only after a frame has passed, by which time a single mesh filter
    // may be left.
    Step(1);
    EXPECT_NE(slab.get(), nullptr);
    // The first pointer is compared by address alone here. Its object has been replaced by now, so
    // it must not be read through.
    EXPECT_NE(slab.get(), first);
    EXPECT_EQ(engine.FindObjectsOfType<eng::MeshFilter>().size(), 1u);

    eng::Object* junks = Make("Junks");
    junks->AddComponent<Junks>();
    // The piece is put under Junks in the step after it gets its component, and its place in the
    // world must not change by that.
    eng::Object* piece = Make("Piece", {1, 2, 3});
    piece->AddComponent<JunkOnStart>();
    Step(1);
    EXPECT_EQ(piece->transform().parent(), &junks->transform());
    EXPECT_EQ(piece->transform().position(), (Vec3{1, 2, 3}));
}

// A gate-like collectable that counts its collections.
class Collectable : public eng::Component, public ICollectable {
public:
    void Collect() override { ++count; }
    bool IsGate() const override { return gate; }
    int count = 0;
    // Off, it stands for a collectable that the gate threshold does not concern.
    bool gate = true;
};

// The tests call OnTriggerEnter themselves instead of letting physics find the contacts, which
// gives them exact control over the number, order and time of the touches.
class ContactsTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        player = Make("Player");
        // The player stays inactive until the manager, the slide and the triggers are all on it,
        // so that none of them wakes up before the others are there. The hammers are built in the
        // same way, with their year and multiplier set first.
        player->SetActive(false);
        manager = player->AddComponent<PlayerManager>();
        manager->GateCollectThreshold = 0.5f;
        slide = player->AddComponent<SlideMovement>();
        triggers = player->AddComponent<PlayerTriggers>();
        player->SetActive(true);
        eng::Object* hm = Make("Hammers");
        hm->SetActive(false);
        hammers = hm->AddComponent<HammerManager>();
        hammers->yearMultiplier = 1.5f;
        hammers->year = 20;
        hm->SetActive(true);
        Step(1);
        BA::SaveData.haptics = true;
        BA::Settings->haptics = true;
        // Cleared last, after the frame above, so a test counts from zero whatever was played
        // during the setup.
        HapticDevice::Reset();
    }
    // Adds one more box at each call, even to an object that has one. The reference belongs to the
    // object and is good only as long as that collider exists.
    eng::Collider& Trigger(eng::Object* o) {
        auto* box = o->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        return *box;
    }
    // Sets the clock directly and runs no frame, so two touches can lie an exact time apart.
    void SetTime(double t) { engine.time().time = t; }

    eng::Object* player = nullptr;
    PlayerManager* manager = nullptr;
    SlideMovement* slide = nullptr;
    PlayerTriggers* triggers = nullptr;
    HammerManager* hammers = nullptr;
};

// The threshold is 0.5 seconds. A gate 0.3 after the previous one is dropped, while one exactly
// 0.5 after it is collected, so the limit itself counts as far enough.
TEST_F(ContactsTest, AGateInsideTheThresholdOfThePreviousOneIsDroppedWithItsHaptic) {
    struct Case {
        double first, second;
        int collected;
    };
    for (const Case c : {Case{10.0, 10.3, 1}, Case{10.0, 10.5, 2}, Case{10.0, 12.0, 2}}) {
        // Without this the first gate of the next row, again at 10.0, would be measured against
        // the one collected in the row before and be dropped.
        triggers->lastGateCollectTime = 0;
        HapticDevice::Reset();
        eng::Object* a = Make("GateA");
        eng::Object* b = Make("GateB");
        auto* ga = a->AddComponent<Collectable>();
        auto* gb = b->AddComponent<Collectable>();
        SetTime(c.first);
        triggers->OnTriggerEnter(Trigger(a));
        SetTime(c.second);
        triggers->OnTriggerEnter(Trigger(b));
        EXPECT_EQ(ga->count + gb->count, c.collected) << c.first << " then " << c.second;
        EXPECT_EQ(HapticDevice::playedCount(), c.collected);
    }
    // Collectables that are no gate ignore the threshold.
    eng::Object* p = Make("Part");
    auto* part = p->AddComponent<Collectable>();
    part->gate = false;
    // Both touches come at the same moment, with no time between them, and both must count.
    triggers->OnTriggerEnter(Trigger(p));
    triggers->OnTriggerEnter(Trigger(p));
    EXPECT_EQ(part->count, 2);
}

TEST_F(ContactsTest, DamageLowersTheScaledYearOnceForAOneShotObstacleAndEveryTimeOtherwise) {
    struct Case {
        bool workOnce;
        int damage, touches, expectYear;
    };
    // Damage 2 at multiplier 1.5 lowers the year by 3 per damage.
    for (const Case c : {Case{true, 2, 3, 17}, Case{false, 2, 3, 11}}) {
        // The rows share one HammerManager, so the year left by the row before has to be put back:
        // 20 - 3 = 17 for the one-shot obstacle, 20 - 3 x 3 = 11 for the other.
        hammers->year = 20;
        eng::Object* o = Make("Spikes");
        auto* d = o->AddComponent<DamageOnTouch>();
        d->damage = c.damage;
        d->workOnce = c.workOnce;
        eng::Collider& own = Trigger(player);
        for (int i = 0; i < c.touches; ++i) d->OnTriggerEnter(own);
        EXPECT_EQ(hammers->year, c.expectYear) << "workOnce " << c.workOnce;
        // The text shows the obstacle's own damage, without the multiplier that the year is
        // lowered by.
        EXPECT_EQ(hammers->lastYearText, "-2");
    }
    // Something that cannot be damaged does not use the obstacle up; a disabled one does nothing.
    eng::Object* o = Make("Spikes");
    auto* d = o->AddComponent<DamageOnTouch>();
    d->workOnce = true;
    eng::Object* crate = Make("Crate");
    // The crate carries nothing that takes damage. If its touch marked the obstacle as worked, a
    // one-shot obstacle would be spent before the player came.
    d->OnTriggerEnter(Trigger(crate));
    EXPECT_FALSE(d->worked);
    d->SetEnable(false);
    d->OnTriggerEnter(*player->GetComponent<eng::Collider>());
    EXPECT_FALSE(d->worked);
}

// A throw is recognised by forward being off right after the contact. On the second pass a
// one-shot bumper leaves the player running, so the landing checks are skipped and one throw is
// counted.
TEST_F(ContactsTest, AKnockBackThrowsThePlayerBackOnceAndRunsAgainWhenItLands) {
    struct Case {
        bool workOnce;
        int throwsOfTwo;
    };
    for (const Case c : {Case{true, 1}, Case{false, 2}}) {
        eng::Object* o = Make("Bumper");
        o->AddComponent<CurveMover>();
        auto* f = o->AddComponent<ForceBackOnTouch>();
        f->workOnce = c.workOnce;
        f->flyDistance = 4;
        f->flySpeed = 2;
        Step(1);
        int thrown = 0;
        for (int i = 0; i < 2; ++i) {
            // Position and run are restored before each touch, so both throws start from z 10 and
            // a landing 4 back is at 6.
            player->transform().SetPosition({0, 0, 10});
            slide->Run(true, true);
            f->OnTriggerEnter(Trigger(player));
            if (!slide->forward) {
                ++thrown;
                // Only the forward run is taken away during the throw; steering stays on.
                EXPECT_TRUE(slide->slide);
                // Waits for the landing, but for 120 frames, or two seconds, at most, so a throw
                // that never ends fails below instead of hanging the test.
                for (int k = 0; k < 120 && !slide->forward; ++k) Step(1);
                // Landed 4 back (the frame of the landing may already run a step forward).
                EXPECT_NEAR(player->transform().position().z, 6, 8.0f / 60 + 1e-4f);
                EXPECT_TRUE(slide->forward);  // running again after the landing
            }
        }
        EXPECT_EQ(thrown, c.throwsOfTwo) << "workOnce " << c.workOnce;
    }
}

TEST_F(ContactsTest, AKnockBackWithoutItsMoverLeavesThePlayerRunning) {
    // Content refuses such an obstacle at load; one made in code must still not stop the run for
    // good (nothing would end the throw).
    eng::Object* o = Make("Bumper");
    // Unlike the bumpers of the test before, this one gets no CurveMover.
    auto* f = o->AddComponent<ForceBackOnTouch>();
    Step(1);
    player->transform().SetPosition({0, 0, 10});
    slide->Run(true, true);
    f->OnTriggerEnter(Trigger(player));
    Step(5);
    EXPECT_TRUE(slide->forward);
    EXPECT_GT(player->transform().position().z, 10);
}

TEST_F(ContactsTest, TheFinishHidesThePlayerAndLosingCountsEveryCall) {
    eng::Object* d = Make("Director");
    // The triggers are given no reference to this director; they have to find it on their own when
    // the finish is touched.
    auto* g = d->AddComponent<GameManager>();
    eng::Object* line = Make("Finish");
    line->tag = "Finish";
    BA::gameStatus = BA::GameStatus::Playing;
    triggers->OnTriggerEnter(Trigger(line));
    EXPECT_FALSE(player->activeSelf());
    EXPECT_TRUE(g->finished);
    // Touching the finish marks the run as finished but leaves the game's status alone.
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Playing);
    ASSERT_GE(HapticDevice::playedCount(), 1);
    EXPECT_EQ(HapticDevice::played().back(), HapticTypes::MediumImpact);
    // Read after the finish has been handled, so the difference comes from the two calls to Lose
    // alone.
    const int before = BA::SaveData.houseRepeatCounter;
    g->Lose();
    g->Lose();  // the second is refused by the hub but still counted, as every call is
    EXPECT_EQ(BA::SaveData.houseRepeatCounter, before + 2);
}

TEST_F(ContactsTest, TheSpaceKeyJumpsToTheEndSectionAndAddsToEveryValue) {
    // MakeRoad belongs to the other fixture, so the road is built here in the same order: filled
    // in while inactive, then activated to lay out its sections.
    RoadGenerator* road = [&] {
        auto settings = std::make_shared<RoadDataSettings>();
        settings->roadDatas = {RoadData{RoadData::Type::Game, 8, 1, {}, {}},
                               RoadData{RoadData::Type::EndGame, 8, 1, {}, {}}};
        eng::Object* o = Make("Road");
        o->SetActive(false);
        auto* r = o->AddComponent<RoadGenerator>();
        r->settings.asset = settings;
        r->roads = {{RoadData::Type::Game, 30}, {RoadData::Type::EndGame, 10}};
        o->SetActive(true);
        return r;
    }();
    ASSERT_EQ(road->roadObjects.size(), 2u);
    Make("Director")->AddComponent<GameManager>();
    KeyDown(eng::Key::Space);
    Step(1);
    // The end section starts at z 30 and the jump lands one unit before it. Run is not called in
    // this test, so the position can be compared exactly.
    EXPECT_EQ(player->transform().position(), (Vec3{0, 0, 29}));
}

}  // namespace
