// Trees and towers in a small level: what a hit drops and earns, how slices and fragments reach the
// band, and the faults a reused piece or an empty tower must not cause.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/CurveMover.h"
#include "game/common/ForceScript.h"
#include "game/hammers/gates/Garbage.h"
#include "game/hammers/gates/GarbageCollector.h"
#include "game/runner/GameManager.h"
#include "game/sources/BandLocator.h"
#include "game/sources/BreakablePiece.h"
#include "game/sources/JarColorer.h"
#include "game/sources/SourceManager.h"
#include "game/sources/SourceTower.h"
#include "game/sources/SourceUIHandler.h"
#include "game/sources/TowerObject.h"
#include "game/sources/TowerSource.h"
#include "game/sources/Tree.h"
#include "game/sources/TreePiece.h"
#include "game/values/ValueManager.h"
#include "tests/game/FrameFixture.h"

using eng::Vec3;
using gametest::FrameTest;

namespace {

// Seconds per engine step in the timed tests. One test uses a finer step of its own, because the
// departures it tells apart lie closer together than this.
constexpr float kDt = 0.02f;
// Both constants repeat numbers from the road JSON in SetUp: the band generator's x offset of 5
// and the roadEnd of 60. Change them together, or the landing and end-of-band checks fail.
constexpr float kBandX = 5;
constexpr float kBandEnd = 60;

// Builds an object tree from the JSON and stores it in the asset registry under the given name, so
// a component's template field can find it by that string without a file on disk.
void PutTemplate(const std::string& name, const std::string& json) {
    auto tpl = std::make_shared<eng::Template>();
    tpl->root_ = eng::BuildObject(nlohmann::json::parse(json), name);
    eng::Assets::Put(name, tpl);
}

// A slice as the level's, cut down to what the rules need: it flies fast so tests stay short.
const char* kSlice = R"({"name": "Slice", "layer": 8, "position": [0, 0.5, 0], "components": [
    {"type": "TreePiece", "fields": {"type": "Tree", "locateDelay": 0.5, "pushDistance": 1, "pushSpeed": 4,
                                     "parts": {"ref": 5}}},
    {"type": "BandLocator", "fields": {"flyHeight": 1, "flySpeed": 4, "offset": [0, 0.3, 0]}},
    {"type": "BandMover"}, {"type": "CurveMover"}, {"type": "GarbageCollector"},
    {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
    {"type": "BoxCollider", "fields": {"isTrigger": true}}],
  "children": [{"id": 5, "name": "Parts", "children": [
    {"name": "Splinter", "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}},
                                        {"type": "BoxCollider"}]}]}]})";

// Fixture with one small level: values, run, junk holder, source manager and a road with its band.
// The trees themselves are built by the tests, since their place and multiplier vary.
class SourcesTest : public FrameTest {
protected:
    // The slice template is registered before the source manager that refers to it by name is
    // built. The managers come before any tree or tower, whose hits pay into the values and move
    // loose parts under Junks.
    void SetUp() override {
        FrameTest::SetUp();
        PutTemplate("Test/Slice", kSlice);
        Build(R"({"name": "Values", "components": [{"type": "ValueManager", "fields": {"ValueList": [
            {"data": {"type": "Money"}}, {"data": {"type": "Tree"}}, {"data": {"type": "Stone"}},
            {"data": {"type": "Glass"}}]}}]})");
        Build(R"({"name": "Run", "components": [{"type": "GameManager"}]})");
        Build(R"({"name": "Junks", "components": [{"type": "Junks"}]})");
        Build(R"({"name": "Sources", "components": [{"type": "SourceManager",
                  "fields": {"sourcePieceTemplates": ["Test/Slice"]}}]})");
        // The band lies at x 5 and height 0.3. A slice has its own offset of 0.3 above that, which
        // is where the landing height of 0.6 in the band test comes from.
        Build(R"({"name": "Road", "components": [{"type": "RoadGenerator", "fields": {"roadEnd": 60}}],
                  "children": [{"name": "BandGen", "components": [{"type": "BandGenerator",
                      "fields": {"offset": [5, 0.3, 0], "bandSpeed": 3}}],
                    "children": [{"name": "Band", "components": [{"type": "Band"}]}]}]})");
    }

    float Current(Value::Type t) { return ValueManager::Instance()->GetCurrent(t); }

    // Rounds to the nearest whole number of steps. Plain truncation could lose a step when the
    // float division comes out just under a whole number, as 0.2 / 0.02 may.
    void Run(float seconds) {
        for (int i = 0, n = int(std::lround(seconds / kDt)); i < n; ++i) engine.Step(kDt);
    }

    // Builds a tree at the given x and at z 20, with a volume of 5 after its first tick. The pool
    // count is 2, so a hit that drops three slices asks for more than the pool was told to hold.
    // The crown for the break starts inactive.
    Tree* MakeTree(float x, float multiplier = 1) {
        const std::string json = R"({"name": "Tree", "position": [)" + std::to_string(x) +
                                 R"(, 0, 20], "components": [
            {"type": "Tree", "fields": {"multiplier": )" +
                                 std::to_string(multiplier) +
                                 R"(, "poolCount": 2, "log": {"ref": 1}, "branches": {"ref": 2},
                                        "fracturedBranches": {"ref": 3}}},
            {"type": "BoxCollider"}],
          "children": [{"id": 1, "name": "Log"}, {"id": 2, "name": "Branches"},
                       {"id": 3, "name": "Fractured", "active": false}]})";
        Tree* t = Build(json)->GetComponent<Tree>();
        engine.Step(kDt);  // first tick: volume and the pool
        return t;
    }

    // Slices that have been dropped: out of the tree, showing.
    std::vector<TreePiece*> Dropped() {
        // A slice still in the tree's pool has a parent and a dropped one has none, so the missing
        // parent is the test. Callers index the result and rely on it being in the order the
        // slices were dropped, lowest first.
        std::vector<TreePiece*> out;
        for (TreePiece* p : engine.FindObjectsOfType<TreePiece>())
            if (!p->object().parent()) out.push_back(p);
        return out;
    }
};

// A whole slice is worth 10 and a part of one is rounded: 2.25 chops two whole slices and a
// quarter, whose 2.5 is expected as 3. In the table a whole slice's extra delay is 0.1 for each
// whole slice from it upwards, itself included, and the part slice gets minus 0.1 per whole slice:
// 0.2, 0.1, -0.2.
TEST_F(SourcesTest, ATreeHitDropsSlicesWorthWhatWasChopped) {
    struct Case {
        float volumeLeft, damage;
        std::vector<float> amounts, extraDelays;
        bool breaks;
    } cases[] = {
        {5, 2.25f, {10, 10, 3}, {0.2f, 0.1f, -0.2f}, false},
        {5, 0.5f, {5}, {0}, false},
        {5, 3, {10, 10, 10}, {0.3f, 0.2f, 0.1f}, false},
        {0.5f, 3, {10, 10, 10}, {0.3f, 0.2f, 0.1f}, true},  // the slices are not limited by what was left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volumeLeft << " left, hit " << c.damage);
        Tree* tree = MakeTree(0);
        // Replaces the volume the first tick gave, so the last row can start from a tree that is
        // nearly felled.
        tree->currentVolume = c.volumeLeft;
        // The value manager lives on through the whole loop and earlier rows have already paid
        // into it, so the rows compare differences and not totals.
        const float money = Current(Value::Type::Money), wood = Current(Value::Type::Tree);
        const auto before = Dropped().size();
        tree->OnHit(c.damage);

        const auto dropped = Dropped();
        // An assert and not an expect: the loop below indexes one slice per expected amount and
        // would run past the end if fewer had dropped.
        ASSERT_EQ(dropped.size() - before, c.amounts.size());
        float sum = 0;
        for (size_t i = 0; i < c.amounts.size(); ++i) {
            TreePiece* p = dropped[before + i];
            EXPECT_EQ(p->Amount(), c.amounts[i]) << i;
            EXPECT_EQ(p->GetComponent<GarbageCollector>()->Amount, c.amounts[i]) << i;
            EXPECT_NEAR(p->locateDelay, 0.5f + c.extraDelays[i], 1e-5f) << i;
            sum += c.amounts[i];
        }
        // Money and wood both grow by the same sum, at the multiplier of 1 used here.
        EXPECT_EQ(Current(Value::Type::Money) - money, sum);
        EXPECT_EQ(Current(Value::Type::Tree) - wood, sum);
        EXPECT_EQ(tree->object().activeSelf(), !c.breaks);
        EXPECT_EQ(tree->col->enabled(), !c.breaks);
        // The height follows the volume left and stops at zero: 5 - 2.25 leaves 2.75, while 0.5 -
        // 3 gives 0 and not -2.5.
        EXPECT_FLOAT_EQ(tree->currentHeight, std::max(c.volumeLeft - c.damage, 0.0f));
        if (c.breaks) {
            // A broken tree is switched off, and a crown left as its child would be hidden with
            // it. That is why the crown must have moved under Junks as well as been switched on.
            eng::Object* crown = tree->fracturedBranches.get();
            EXPECT_TRUE(crown->activeInHierarchy());
            EXPECT_EQ(crown->parent()->name, "Junks");
        }
        for (TreePiece* p : dropped) p->object().SetActive(false);  // out of the next case's way
    }
}

// The log's scale becomes the volume left, 5 - 2.25 = 2.75. The slices are checked before any
// further step, so the heights 0.5, 1.5 and 2.5 are those the drop itself gave them; the quarter
// slice takes a full unit of spacing too.
TEST_F(SourcesTest, TheTrunkShortensAndSlicesStackAboveTheCut) {
    Tree* tree = MakeTree(-2.5f);
    tree->OnHit(2.25f);
    EXPECT_FLOAT_EQ(tree->log->localScale().y, 2.75f);
    EXPECT_FLOAT_EQ(tree->log->localPosition().y, 5);
    const auto slices = Dropped();
    ASSERT_EQ(slices.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(slices[size_t(i)]->transform().position().y, 0.5f + float(i)) << i;
    EXPECT_FLOAT_EQ(slices[2]->transform().localScale().y, 0.5f);  // a quarter slice: 2 * 5 * 0.25 / 5
    // Shorter than the shortest locate delay here, 0.5 - 0.2 = 0.3 s for the quarter slice. The
    // flight to the band also goes right, so a later check could not tell it from the push.
    Run(0.2f);
    // Left of the centre line: pushed towards it, and forward.
    for (TreePiece* p : slices) {
        EXPECT_GT(p->transform().position().x, -2.5f);
        EXPECT_GT(p->transform().position().z, 20);
    }
}

// With x exactly 0 there is no centre line to be pushed towards, and the tie is settled to the
// left. The band is on the right, so a negative x can only come from the push.
TEST_F(SourcesTest, ASliceOnTheCentreLineGoesLeft) {
    Tree* tree = MakeTree(0);
    tree->OnHit(1);
    Run(0.2f);
    ASSERT_EQ(Dropped().size(), 1u);
    EXPECT_LT(Dropped()[0]->transform().position().x, 0);
}

// Follows one slice for 3 seconds frame by frame, then gives it 5 more to reach the end of the
// band.
TEST_F(SourcesTest, SlicesLandOnTheBandAndRideItToItsEnd) {
    Tree* tree = MakeTree(0);
    tree->OnHit(1);
    TreePiece* slice = Dropped().at(0);
    // Push, delay and flight: it lands 0.3 over the band, then rides down onto it.
    const BandLocator* locator = slice->bandLocator.get();
    ASSERT_NE(locator, nullptr);
    float landedY = -1, lastZ = 0;
    int riding = 0;
    for (int i = 0; i < 150; ++i) {
        engine.Step(kDt);
        const Vec3 p = slice->transform().position();
        // The exact comparison is meant: a landed slice sits at the band's x itself and not merely
        // near it. The starting value of -1 marks that no landing has been seen, so only the first
        // such frame is recorded.
        if (landedY < 0 && p.x == kBandX) landedY = p.y;
        if (landedY >= 0) {
            EXPECT_FLOAT_EQ(p.x, kBandX) << i;
            // Counts the frames after landing in which the slice moved forward, which shows that
            // it rides and does not just lie on the band.
            if (p.z > lastZ) ++riding;
        }
        lastZ = p.z;
    }
    // Band height 0.3 plus the slice's offset 0.3. The margin leaves room for the ride down having
    // begun by the frame in which the landing is seen.
    EXPECT_NEAR(landedY, 0.6f, 0.05f);
    EXPECT_GT(riding, 5);
    EXPECT_EQ(slice->object().layer, 8);
    EXPECT_TRUE(slice->GetComponent<eng::Rigidbody>()->isKinematic);
    Run(5);
    // At the end of the road the slice stops and stays, and its mover is idle again. It neither
    // runs past z 60 nor disappears.
    EXPECT_NEAR(slice->transform().position().z, kBandEnd, 1e-3f);
    EXPECT_FLOAT_EQ(slice->transform().localScale().y, 1);  // grown back to its own size
    EXPECT_FALSE(slice->curveMover->IsMoving());
}

TEST_F(SourcesTest, TheSplintersBurstAwayWhenThePushEnds) {
    Tree* tree = MakeTree(0);
    tree->OnHit(1);
    TreePiece* slice = Dropped().at(0);
    // Only bodies below the slice's parts are gathered. If the slice's own body were among them,
    // it would be made dynamic with the splinters and could no longer be carried along its curve.
    ASSERT_EQ(slice->rbs.size(), 1u);  // the splinter, not the slice's own body
    EXPECT_TRUE(slice->rbs[0]->isKinematic);
    Run(0.5f);
    EXPECT_FALSE(slice->rbs[0]->isKinematic);
    // Once released, the parts hang under Junks and no longer under the slice, so they do not
    // travel to the band with it.
    EXPECT_EQ(slice->parts->parent()->name, "Junks");
}

TEST_F(SourcesTest, AFlightDueDuringThePushWaitsForItInsteadOfBeingLost) {
    Tree* tree = MakeTree(0);
    tree->OnHit(1);
    TreePiece* slice = Dropped().at(0);
    // Dropped again while its first push runs, with a push far slower than the locate delay:
    // the flight falls due while the mover is still busy with the push.
    Run(0.02f);
    // Set between the two drops so that only the second push is slow. After one more second the
    // locate delay of 0.5 s has passed, and the slice must still be moving and not yet at the
    // band.
    slice->pushSpeed = 0.05f;
    slice->Drop(tree, 1, 0, 0);
    EXPECT_NEAR(slice->locateDelay, 0.5f, 1e-6f);  // from the authored delay, not added onto the last
    Run(1);
    EXPECT_TRUE(slice->curveMover->IsMoving());
    EXPECT_NE(slice->transform().position().x, kBandX);
    Run(5);
    EXPECT_FLOAT_EQ(slice->transform().position().x, kBandX);
    // The tree stands at z 20 and the push distance is 1, so a z past 21 means that the band has
    // carried the slice on.
    EXPECT_GT(slice->transform().position().z, 21);
    // The first drop came through OnHit and the second by a direct call to Drop. Each pays 10, so
    // the earning belongs to the drop and not to the hit.
    EXPECT_EQ(Current(Value::Type::Tree), 20);  // each drop earned its worth once
}

// The form of OnHit that takes a position leaves the volume at its starting 5 and drops nothing,
// even for a damage of 3. Only the form with damage alone chops the tree.
TEST_F(SourcesTest, TheHitPositionFormOnlyShowsTheHit) {
    Tree* tree = MakeTree(0);
    tree->OnHit(3, Vec3{0, 1, 19});
    EXPECT_FLOAT_EQ(tree->currentVolume, 5);
    EXPECT_TRUE(Dropped().empty());
}

TEST_F(SourcesTest, ATreeWithoutASliceTemplateStillTakesHits) {
    // Must come before MakeTree, whose first tick fills the pool; cleared later, the tree would
    // already hold its slices. The hit of 6 exceeds the volume of 5, so the tree breaks, but with
    // no slices nothing is earned.
    SourceManager::Instance()->sourcePieceTemplates.clear();
    Tree* tree = MakeTree(0);
    tree->OnHit(6);
    EXPECT_FALSE(tree->object().activeSelf());
    EXPECT_EQ(Current(Value::Type::Tree), 0);
}

// Adds towers to the level. A tower is given as a single block that the stack is made from, so
// what is written for that block holds for each object of the stack.
class TowerTest : public SourcesTest {
protected:
    // A tower of `height` blocks; each block has `locators` flying fragments and one that shrinks.
    TowerSource* MakeTower(int height, int locators = 1, bool rotateOnEven = false, const char* kind = "Stone") {
        // Each flying fragment ends in a comma and the crumb is added last without one, which
        // keeps the JSON list valid for any number of locators, zero included.
        std::string fragments;
        for (int i = 0; i < locators; ++i)
            fragments += R"({"name": "Fly)" + std::to_string(i) + R"(", "components": [
                {"type": "BandLocator", "fields": {"flyHeight": 1, "flySpeed": 4}}, {"type": "BandMover"},
                {"type": "CurveMover"}, {"type": "GarbageCollector"},
                {"type": "Rigidbody", "fields": {"isKinematic": true}}, {"type": "BoxCollider"}]},)";
        fragments += R"({"name": "Crumb", "components": [{"type": "DisappearAfter", "fields": {"runOnEnable": false}},
                {"type": "Rigidbody", "fields": {"isKinematic": true}}, {"type": "BoxCollider"}]})";
        // The kind is used twice, as the component's type name and as its piece type, so it has to
        // be a name that is valid as both.
        const std::string json = std::string(R"({"name": "Tower", "position": [0, 0, 30], "components": [
            {"type": ")") + kind +
                                 R"(", "fields": {"pieceType": ")" + kind + R"("}},
            {"type": "SourceTower", "fields": {"towerHeight": )" +
                                 std::to_string(height) + R"(, "towerHeightStep": 1, "rotateOnEven": )" +
                                 (rotateOnEven ? "true" : "false") + R"(, "rotation": 45}},
            {"type": "BoxCollider"}],
          "children": [{"name": "Block", "components": [
              {"type": "TowerObject", "fields": {"fractured": {"ref": 9}}},
              {"type": "Animator", "fields": {"controller": "Test/Crack"}},
              {"type": "MeshRenderer"}],
            "children": [{"id": 9, "name": "Fractured", "active": false, "children": [)" +
                                 fragments + "]}]}]}";
        TowerSource* s = Build(json)->GetComponent<TowerSource>();
        // Two ticks are needed before a hit: objects made in the first gather their fragments only
        // in the second, and until then a hit would find them without parts.
        engine.Step(kDt);  // the stack is built
        engine.Step(kDt);  // and its objects gather their parts
        return s;
    }

    void SetUp() override {
        SourcesTest::SetUp();
        // The Break state has speed 0, so it does not play on by itself. Its normalised time stays
        // where the damage put it, and a test can read it back as the depth of the crack.
        gametest::WriteFile(gametest::TestRoot() / "assets/Test/Crack.json", R"({"type": "AnimatorController",
            "fields": {"layers": [{"name": "Base", "states": [{"name": "Whole"},
                {"name": "Break", "clip": "Test/CrackClip", "speed": 0}]}]}})");
        gametest::WriteFile(gametest::TestRoot() / "assets/Test/CrackClip.json",
                            R"({"type": "AnimationClip", "fields": {"length": 1, "tracks": []}})");
    }

    // The objects in stack order, with index 0 at the bottom, as plain pointers that are good for
    // as long as the tower exists.
    static std::vector<TowerObject*> Objects(TowerSource* s) {
        std::vector<TowerObject*> out;
        for (const auto& h : s->sourceTower->Objects) out.push_back(h.get());
        return out;
    }
};

// Damage is taken as a share of the stack and spread over its objects: 1.2 on a stack of 4 is 0.3,
// and 0.3 * 4 = 1.2 gives one broken object and a crack of 0.2 on the next. Hits add up, so three
// of 0.5 end at one broken and 0.5. A hit of 10 breaks no more objects than there are.
TEST_F(TowerTest, HitsBreakObjectsFromTheBottomAndCrackTheNext) {
    struct Case {
        int height;
        std::vector<float> hits;
        int broken;
        float crack;  // normalised time of the next object's "Break" state; < 0 when none is left
        bool sourceBroken;
    } cases[] = {
        {4, {1}, 1, 0, false},        // 0.25 of a stack of 4: one whole object, no crack on the next
        {4, {0.4f}, 0, 0.4f, false},  // 0.1 of 4: the bottom object cracked 0.4 of the way
        {4, {1.2f}, 1, 0.2f, false},  // 0.3 of 4
        {4, {0.5f, 0.5f, 0.5f}, 1, 0.5f, false},
        {4, {10}, 4, -1, true},  // all of it, and the source breaks
        {5, {10}, 5, -1, true},
        {1, {0.999f}, 1, -1, false},  // 0.999 rounds to a whole object; the source keeps 0.001
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stack of " << c.height << ", first hit " << c.hits[0]);
        // As with the trees, the values carry over from row to row, so only the growth within a
        // row is compared.
        const float money = Current(Value::Type::Money), stone = Current(Value::Type::Stone);
        TowerSource* s = MakeTower(c.height);
        for (float h : c.hits) s->OnHit(h);
        const auto objects = Objects(s);
        ASSERT_EQ(objects.size(), size_t(c.height));
        // Checks the unbroken objects too: exactly the lowest ones are broken, with none skipped
        // and none above them touched.
        for (int i = 0; i < c.height; ++i) EXPECT_EQ(objects[size_t(i)]->breaked, i < c.broken) << i;
        EXPECT_EQ(Current(Value::Type::Money) - money, c.broken);  // 1 money per object
        EXPECT_EQ(Current(Value::Type::Stone) - stone, 10 * c.broken);
        EXPECT_EQ(s->object().activeSelf(), !c.sourceBroken);
        // A crack of 0 is still checked: the next object must be in the Break state, standing at
        // its very start. A negative value means that no object is left to look at.
        if (c.crack >= 0) {
            eng::Animator* a = objects[size_t(c.broken)]->animator.get();
            EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Break"));
            EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, c.crack, 1e-5f);
        }
        // Each row builds its tower in the same place, so the last one is put away first.
        s->object().SetActive(false);
    }
}

TEST_F(TowerTest, EvenObjectsAreTurned) {
    TowerSource* s = MakeTower(4, 1, true);
    const auto objects = Objects(s);
    for (int i = 0; i < 4; ++i) {
        const float turn = objects[size_t(i)]->transform().localEulerAngles().y;
        // Even is counted from zero, so the bottom object and the third are turned by 45 degrees
        // and the two others stand straight.
        EXPECT_NEAR(turn, i % 2 == 0 ? 45 : 0, 1e-3f) << i;
        EXPECT_FLOAT_EQ(objects[size_t(i)]->transform().localPosition().y, float(i)) << i;
    }
    // The template itself is put away.
    EXPECT_FALSE(s->transform().GetChild(0)->object().activeSelf());
}

// With no objects the starting volume is 0, and a hit's share of it would be 1 / 0. The first hit
// must break the source all the same, and pay nothing because no object broke.
TEST_F(TowerTest, AnEmptyTowerCountsAsFullyBroken) {
    TowerSource* s = MakeTower(0);
    EXPECT_EQ(s->startVolume, 0);
    s->OnHit(1);
    EXPECT_FALSE(s->object().activeSelf());
    EXPECT_EQ(Current(Value::Type::Money), 0);
}

// Breaks the bottom one of two blocks and follows its three fragments from the burst to the band.
TEST_F(TowerTest, FragmentsLeaveInTurnShareTheWeightAndRideOnTheBandLayer) {
    TowerSource* s = MakeTower(2, 3);
    s->OnHit(1);
    TowerObject* o = Objects(s)[0];
    ASSERT_EQ(o->bandLocators.size(), 3u);
    // The fractured set starts inactive inside its block. It must be switched on and moved under
    // Junks, so that it shows whatever becomes of the block.
    eng::Object* fractured = o->fractured.get();
    EXPECT_EQ(fractured->parent()->name, "Junks");
    EXPECT_TRUE(fractured->activeInHierarchy());
    std::vector<CurveMover*> movers;
    for (const auto& l : o->bandLocators) {
        // The object's weight of 1 is split between the fragments that fly, a third each. The
        // crumb never reaches the band and takes no share.
        EXPECT_NEAR(l->GetComponent<GarbageCollector>()->Amount, 1.0f / 3, 1e-6f);
        EXPECT_FALSE(l->GetComponent<eng::Rigidbody>()->isKinematic);  // burst first
        movers.push_back(l->GetComponent<CurveMover>());
    }
    // 0.005 s steps around the departures at 1.00, 1.01 and 1.02 s.
    auto step = [&](float seconds) {
        // The departures are 0.01 s apart. With the usual 0.02 s step two of them could fall in
        // one frame, and their order would not show.
        for (int i = 0, n = int(std::lround(seconds / 0.005f)); i < n; ++i) engine.Step(0.005f);
    };
    // Ends before the second departure at 1.01 s. Each later call adds 0.01 s, so exactly one more
    // fragment should have left at each check.
    step(1.0025f);
    EXPECT_TRUE(movers[0]->IsMoving());
    EXPECT_FALSE(movers[1]->IsMoving());
    step(0.01f);
    EXPECT_TRUE(movers[1]->IsMoving());
    EXPECT_FALSE(movers[2]->IsMoving());
    step(0.01f);
    EXPECT_TRUE(movers[2]->IsMoving());
    Run(3);
    for (const auto& l : o->bandLocators) {
        eng::Object& f = l->object();
        EXPECT_EQ(f.layer, 8);
        // On the band a fragment is a trigger on a kinematic body: it passes through other pieces
        // and is moved by the band, not by physics.
        EXPECT_TRUE(f.GetComponent<eng::Collider>()->isTrigger);
        EXPECT_TRUE(f.GetComponent<eng::Rigidbody>()->isKinematic);
        EXPECT_FLOAT_EQ(f.transform().position().x, kBandX);
    }
    // The shrinking crumb is gone.
    EXPECT_FALSE(fractured->FindChild("Crumb")->activeSelf());
}

// A fragment's flight is a body nothing can move, carried along its curve at speed: it must pass
// through what lies in its way instead of flinging it up. Rubble stands in the flight's path: the
// fragments of a tower beside this one on the road, or the pieces already in a year gate's bin when
// this tower stands at the gate's intake and the fragment is gathered into the bin before its flight
// is due (it stays there).
TEST_F(TowerTest, AFragmentsFlightFlingsNothingInItsWay) {
    struct Case {
        const char* name;
        float rubbleX;  // a column of rubble on the road across the way the fragment flies
        bool intake;    // a gate's intake around the tower gathers the fragment into its bin at x -3
    } cases[] = {{"past the fragments of a tower beside it", 2.5f, false},
                 {"gathered into a bin before its flight", -1.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The top of the ground is at height 0, from a centre at -0.5 and a height of 1, so the
        // rubble column rests on it.
        eng::Object* ground = Build(R"({"name": "Ground", "layer": 3, "position": [0, -0.5, 30],
            "components": [{"type": "BoxCollider", "fields": {"size": [16, 1, 20]}}]})");
        // Three loose boxes stacked with their centres at 0.5, 1.5 and 2.5. At x 2.5 they stand
        // halfway between the tower and the band, at x -1.5 halfway between the tower and the bin.
        std::vector<eng::Rigidbody*> rubble;
        for (int i = 0; i < 3; ++i)
            rubble.push_back(Build(R"({"name": "Rubble", "position": [)" + std::to_string(c.rubbleX) + ", " +
                                   std::to_string(0.5f + float(i)) + R"(, 30], "components": [
                {"type": "Rigidbody", "fields": {"mass": 0.5}}, {"type": "BoxCollider"}]})")
                                 ->GetComponent<eng::Rigidbody>());
        Garbage* bin = nullptr;
        // The intake trigger reaches 1.5 to each side of the tower, so it covers the fragment
        // where it bursts. The bin's entry lies away from it at x -3, so gathering also carries
        // the fragment past the rubble.
        if (c.intake)
            bin = Build(R"({"name": "Intake", "position": [0, 0.5, 30], "components": [
                {"type": "Garbage", "fields": {"entry": {"ref": 1}, "collectSpeed": 2, "collectHeight": 0.5}},
                {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 1, 3]}}],
              "children": [{"id": 1, "name": "Entry", "position": [-3, 0, 0]}]})")
                      ->GetComponent<Garbage>();
        TowerSource* s = MakeTower(1, 1);
        s->OnHit(1);
        eng::Object& fragment = Objects(s)[0]->bandLocators[0]->object();
        float highest = 0;
        // Three seconds, while the first fragment leaves after about one, so both the flight and
        // any throw it could cause fall within the loop. The highest point is kept over all frames
        // because a flung box may be down again by the end.
        for (int i = 0; i < 150; ++i) {
            engine.Step(kDt);
            for (const eng::Rigidbody* r : rubble) highest = std::max(highest, r->transform().position().y);
        }
        // The top box starts with its centre at 2.5; the half unit above that allows for the
        // column settling or being nudged, but not for a box thrown upwards.
        EXPECT_LT(highest, 3.0f);
        if (c.intake) {
            // Being near the bin after the flight's time has passed shows that the due flight did
            // not pull the fragment back out to the band.
            EXPECT_TRUE(fragment.GetComponent<GarbageCollector>()->collected);
            EXPECT_EQ(fragment.layer, 15);  // the bin's, not the band's
            EXPECT_NEAR(fragment.transform().position().x, -3, 0.5f);
            EXPECT_GT(bin->totalWeight, 0);
        } else {
            EXPECT_FLOAT_EQ(fragment.transform().position().x, kBandX);
        }
        // The next case uses the same spot on the road, so tower, bin, ground and rubble are all
        // switched off.
        s->object().SetActive(false);
        if (bin) bin->object().SetActive(false);
        ground->SetActive(false);
        for (eng::Rigidbody* r : rubble) r->object().SetActive(false);
    }
}

// Two broken objects earn 7 glass each, 14 in all. The reward multiplier of 2 applies to the money
// alone, 2 objects * 2 = 4; applied to the glass as well it would give 28.
TEST_F(TowerTest, EachKindEarnsItsOwnMaterial) {
    GameManager::Instance()->glassAmount = 7;
    GameManager::Instance()->pieceRewardMultiplier = 2;
    TowerSource* s = MakeTower(3, 1, false, "Glass");
    s->OnHit(2);
    EXPECT_EQ(Current(Value::Type::Glass), 14);
    EXPECT_EQ(Current(Value::Type::Money), 4);
    EXPECT_EQ(Current(Value::Type::Stone), 0);
}

TEST_F(SourcesTest, ABreakablePieceBurstsThenShrinksAway) {
    eng::Object* piece = Build(R"({"name": "Piece", "position": [1, 1, 10], "components": [
        {"type": "BreakablePiece", "fields": {"explosionForce": 50, "centerOffset": [0, 0, 9], "scaleDownDelay": 0.5,
                                              "breakOnStart": true}},
        {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}, {"type": "BoxCollider"},
        {"type": "ScaleAnimation", "fields": {"scaleCurve": [[0, 1, 0, 0], [0.2, 0, 0, 0]]}}]})");
    engine.Step(kDt);  // first tick: it breaks at once
    auto* rb = piece->GetComponent<eng::Rigidbody>();
    // The piece is authored kinematic, and forces do not move such a body, so it has to be
    // released for the burst to have an effect.
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_EQ(piece->parent()->name, "Junks");
    Run(0.2f);
    EXPECT_LT(rb->velocity.z, 0);  // pushed away from the centre, 9 in front of it
    // About 0.22 s have passed, less than the delay of 0.5 s, so the piece must still be there.
    // The shrink adds 0.2 s and ends near 0.7 s; the next run goes on to about 0.92 s.
    EXPECT_TRUE(piece->activeSelf());
    Run(0.7f);  // the delay, then the shrink
    EXPECT_FALSE(piece->activeSelf());
}

// The handler asks a function how many of a material are still needed and shows the counters with
// a need above zero. The function gets the material as an int of SourcePiece::Types, and Check has
// to be called after each change for the counters to follow.
TEST_F(SourcesTest, OnlyTheNeededMaterialCountersShow) {
    Build(R"({"name": "Counters", "components": [{"type": "SourceUIHandler", "fields": {
        "tree": {"ref": 1}, "glass": {"ref": 2}, "stone": {"ref": 3}, "metal": {"ref": 4}, "brick": {"ref": 5}}}],
      "children": [{"id": 1, "name": "Tree"}, {"id": 2, "name": "Glass"}, {"id": 3, "name": "Stone"},
                   {"id": 4, "name": "Metal"}, {"id": 5, "name": "Brick"}]})");
    SourceUIHandler* ui = SourceUIHandler::Instance();
    ASSERT_NE(ui, nullptr);
    auto shown = [&] {
        std::string s;
        // One digit per counter in the order tree, glass, stone, metal, brick, so a single
        // comparison also shows that no other counter is on.
        for (auto* h : {&ui->tree, &ui->glass, &ui->stone, &ui->metal, &ui->brick}) s += (*h)->activeSelf() ? "1" : "0";
        return s;
    };
    SourceUIHandler::SetNeeds([](int material) { return material == int(SourcePiece::Types::Tree) ? 4 : 0; });
    ui->Check();
    EXPECT_EQ(shown(), "10000");
    SourceUIHandler::SetNeeds([](int material) { return material == int(SourcePiece::Types::Metal) ? 1 : 0; });
    ui->Check();
    EXPECT_EQ(shown(), "00010");
    // An empty function is not the same as one that returns 0 for each material: the first shows
    // all the counters, the second would leave none needed.
    SourceUIHandler::SetNeeds({});  // no house: everything shows
    ui->Check();
    EXPECT_EQ(shown(), "11111");
}

TEST_F(SourcesTest, JarsTakeTheirColourFromTheirPlaceInTheRow) {
    // The materials have to be on disk before the row is built, since the jars name them by path.
    gametest::WriteFile(gametest::TestRoot() / "assets/Test/JarA.json",
                        R"({"type": "Material", "fields": {"color": [1, 0, 0, 1]}})");
    gametest::WriteFile(gametest::TestRoot() / "assets/Test/JarB.json",
                        R"({"type": "Material", "fields": {"color": [0, 0, 1, 1]}})");
    std::string jars;
    // All the jars are in one JSON text, so each renderer needs an id of its own (10, 11, 12) for
    // its jar's reference to find it.
    for (int i = 0; i < 3; ++i)
        jars += std::string(i ? "," : "") + R"({"name": "Jar", "components": [{"id": )" + std::to_string(10 + i) +
                R"(, "type": "MeshRenderer"}, {"type": "JarColorer", "fields": {"_renderer": {"ref": )" +
                std::to_string(10 + i) + R"(}, "_colors": [[1, 0.5, 0.5, 1]],
                  "_colorMaterials": ["Test/JarA", "Test/JarB"]}}],
                  "children": [{"name": "Fx", "active": false, "components": [{"type": "ParticleSystem"}]}]})";
    eng::Object* row = Build(R"({"name": "Row", "children": [)" + jars + "]}");
    auto jar = [&](int i) { return &row->transform().GetChild(i)->object(); };
    // No step runs between the build and these checks, so the colours are set as the row is built.
    // The place in the row wraps round the two materials: jars 0 and 2 take the first, jar 1 the
    // second.
    EXPECT_EQ(jar(0)->GetComponent<eng::Renderer>()->sharedMaterial()->color.r, 1);
    EXPECT_EQ(jar(1)->GetComponent<eng::Renderer>()->sharedMaterial()->color.b, 1);
    EXPECT_EQ(jar(2)->GetComponent<eng::Renderer>()->sharedMaterial()->color.r, 1);
    // The particles sit on an inactive child, and passing true makes the search look at inactive
    // objects too.
    EXPECT_FLOAT_EQ(jar(0)->GetComponentInChildren<eng::ParticleSystem>(true)->startColor.g, 0.5f);
    // Fewer colours than materials: the second jar's particles keep their own colour.
    EXPECT_FLOAT_EQ(jar(1)->GetComponentInChildren<eng::ParticleSystem>(true)->startColor.g, 1);
}

}  // namespace
