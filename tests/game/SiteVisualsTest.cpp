// What the player sees of a site: hidden pieces, bodies and colliders for the demolishable kinds,
// the final-stage reactions, the paint pool and painting, the activators, the camera shifter and
// the material setters.
#include "SiteFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "game/construction/Activators.h"
#include "game/construction/ConstructionVCamShifter.h"
#include "game/construction/HolePoint.h"
#include "game/construction/MaterialSetters.h"
#include "game/construction/Painting.h"
#include "game/construction/SiteCounter.h"
#include "game/construction/saving/SaveableEntity.h"

namespace sitetest {
namespace {

// The pieces stand under a plain object with no Floor or Constructor above them, which is what
// makes them loose. The refs 1 and 2 tie each piece to its own renderer.
const char* kLoosePieces = R"({"name":"Loose","children":[
    {"name":"Brick","components":[{"type":"MeshFilter","fields":{"mesh":"Cube"}},{"type":"MeshRenderer","id":1},
        {"type":"ConstructResource","fields":{"_resourceType":"Brick","_renderers":[{"ref":1}]}}]},
    {"name":"Paint","components":[{"type":"MeshFilter","fields":{"mesh":"Sphere"}},{"type":"MeshRenderer","id":2},
        {"type":"ConstructResource","fields":{"_resourceType":"Paint","_renderers":[{"ref":2}]}}]}]})";

TEST_F(SiteTest, APieceOutsideASiteIsPlacedFromTheStartAndStaysVisible) {
    eng::Object* loose = Build(kLoosePieces);
    Frames(2);
    for (auto* p : loose->GetComponentsInChildren<ConstructResource>()) {
        SCOPED_TRACE(p->object().name);
        EXPECT_TRUE(p->_isItPlaced);
        EXPECT_TRUE(Shown(p));
    }
}

// The JSON gives the pieces neither a Rigidbody nor a Collider, so those found on the brick were
// added at run time because of its kind. A kinematic body is not moved by gravity, so the brick
// keeps its place.
TEST_F(SiteTest, PiecesInASiteStartHiddenAndDemolishableOnesGetAKinematicBodyAndACollider) {
    BuildSite({{{{"Brick", 1}, {"Paint", 1}}}});
    Frames(2);
    ConstructResource* brick = Pieces(0, "Brick")[0];
    ConstructResource* paint = Pieces(0, "Paint")[0];
    EXPECT_FALSE(Shown(brick));
    EXPECT_FALSE(Shown(paint));
    ASSERT_NE(brick->_rigidbody.get(), nullptr);
    EXPECT_TRUE(brick->_rigidbody->isKinematic);
    EXPECT_NE(brick->object().GetComponent<eng::Collider>(), nullptr);
    EXPECT_EQ(paint->object().GetComponent<eng::Rigidbody>(), nullptr);
    EXPECT_EQ(paint->object().GetComponent<eng::Collider>(), nullptr);
}

// OnFinal is invoked directly, with no Constructor in the scene. At 60 frames a second the checks
// stand at 50, 65 and 190 frames, or 0.83, 1.08 and 3.17 s: the brick is let go at 1 s and held
// again 2 s later.
TEST_F(SiteTest, AtTheFinalStageBricksFallForTwoSecondsAndPaintGoesAfterOne) {
    eng::Object* loose = Build(kLoosePieces);
    Frames(2);
    ConstructResource* brick = loose->FindChild("Brick")->GetComponent<ConstructResource>();
    eng::Object& paint = *loose->FindChild("Paint");
    Constructor::OnFinal.Invoke();
    Frames(50);  // 0.83 s
    EXPECT_TRUE(paint.activeSelf());
    EXPECT_TRUE(brick->_rigidbody->isKinematic);
    Frames(15);  // past 1 s
    EXPECT_FALSE(paint.activeSelf());
    EXPECT_FALSE(brick->_rigidbody->isKinematic);
    EXPECT_EQ(brick->_rigidbody->object().layer, 0);
    Frames(125);  // past 3 s
    EXPECT_TRUE(brick->_rigidbody->isKinematic);
}

// The variant is set before the pieces are built, and the fixture's SetUp puts Demolished back for
// the next test. 90 frames are 1.5 s, past the 1 s at which paint goes in that variant.
TEST_F(SiteTest, TheSavedVariantKeepsABuildingStandingAtTheFinalStage) {
    ABTest::BalancingVariant = ABTest::BalancingVariants::Saved;
    eng::Object* loose = Build(kLoosePieces);
    Frames(2);
    Constructor::OnFinal.Invoke();
    Frames(90);
    EXPECT_TRUE(loose->FindChild("Paint")->activeSelf());
}

class PaintTest : public SiteTest {
protected:
    // These tests load templates and materials from the folder in LL_ASSETS_DIR. The cache is
    // cleared after the root changes, so that nothing loaded under the earlier root is handed out
    // for the same name.
    void SetUp() override {
        SiteTest::SetUp();
        eng::Assets::SetRoot(LL_ASSETS_DIR);
        eng::Assets::ClearCache();
    }
};

// A blob given out for 0.5 s is due back after 30 frames, so 35 leave a margin. Two children in
// the pool after the third request show that no third blob was made.
TEST_F(PaintTest, ThePoolHandsOutDifferentBlobsWhileInUseAndReusesReturnedOnes) {
    Build(
        R"({"name":"Pool","components":[{"type":"PaintPool","fields":{"_paint":"Templates/Construction/PaintBlob"}}]})");
    Frame();
    PaintPool* pool = PaintPool::instance();
    ASSERT_NE(pool, nullptr);
    eng::Object* a = pool->GetPaint(0.5f);
    eng::Object* b = pool->GetPaint(0.5f);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    Frames(35);  // both returned
    EXPECT_FALSE(a->activeSelf());
    eng::Object* c = pool->GetPaint(0.5f);
    EXPECT_TRUE(c == a || c == b) << "a returned blob is reused";
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(pool->transform().childCount(), 2);
    EXPECT_EQ(&pool->transform().GetChild(1)->object(), c) << "blobs in use go to the back";
}

TEST_F(PaintTest, APainterOutsideAFloorIsPaintedAtOnceAndOneInsideWaitsForABlob) {
    const std::string painter = R"({"name":"Wall","components":[
        {"type":"Painter","fields":{"_paintedMaterial":"Templates/Construction/Materials/PaintMint"}},
        {"type":"BoxCollider","fields":{"size":[2,2,2]}}],
      "children":[{"name":"Face","components":[{"type":"MeshFilter","fields":{"mesh":"Cube"}},
        {"type":"MeshRenderer","fields":{"materials":["Templates/Construction/Materials/Brick1"]}}]}]})";
    eng::Object* outside = Build(painter);
    eng::Object* floor = Build(R"({"name":"F","components":[{"type":"Floor"}],"children":[)" + painter + "]}");
    Build(
        R"({"name":"Pool","components":[{"type":"PaintPool","fields":{"_paint":"Templates/Construction/PaintBlob"}}]})");
    Frame();
    auto materialOf = [](eng::Object* wall) {
        return wall->FindChild("Face")->GetComponent<eng::Renderer>()->sharedMaterial()->assetName();
    };
    EXPECT_EQ(materialOf(outside), "Templates/Construction/Materials/PaintMint");
    eng::Object* inside = floor->FindChild("Wall");
    // Both walls are built at the origin. Moving this one 20 units away keeps the blob that is
    // sent to it clear of the other.
    inside->transform().SetPosition({20, 0, 0});
    Frames(2);
    EXPECT_EQ(materialOf(inside), "Templates/Construction/Materials/Brick1");
    // While its part is hidden (not placed yet) a blob passing by leaves it as it is.
    eng::Renderer* face = inside->FindChild("Face")->GetComponent<eng::Renderer>();
    face->SetEnabled(false);
    eng::Object* blob = PaintPool::instance()->GetPaint(0.5f);
    // The collider is 2 deep, so its near face is at z = -1. The blob's centre at -1.5 lies 0.5
    // outside, and contact depends on the blob's own size.
    blob->transform().SetPosition({20, 0, -1.5f});
    Frames(3);
    EXPECT_EQ(materialOf(inside), "Templates/Construction/Materials/Brick1");
    // The blob leaves before the renderer comes on and is then brought back, so the painting
    // follows from a new touch. These steps take 8 frames in all, well within the 30 of the blob's
    // 0.5 s.
    blob->transform().SetPosition({20, 30, 0});
    Frames(2);
    face->SetEnabled(true);
    blob->transform().SetPosition({20, 0, -1.5f});
    Frames(3);
    EXPECT_EQ(materialOf(inside), "Templates/Construction/Materials/PaintMint") << "the blob's touch paints it";
}

// The indexer sits on the parent and the shifter on the part below it, whose mesh takes the
// material. 3 and -1 try both ends of the range: a refused index leaves Metal in place.
TEST_F(PaintTest, TheShifterTakesTheIndexersMaterialAndRefusesAnIndexOutsideTheSet) {
    for (int index : {1, 3, -1}) {
        SCOPED_TRACE(index);
        eng::Object* root =
            Build(R"({"name":"Scheme","components":[{"type":"PaintMaterialIndexer","fields":{"_paintIndex":)" +
                  std::to_string(index) + R"(}}],"children":[{"name":"Part","components":[
            {"type":"PaintMaterialShifter","fields":{"_paintMaterial":"Templates/Construction/RoofColours"}}],
            "children":[{"name":"Mesh","components":[{"type":"MeshFilter","fields":{"mesh":"Cube"}},
              {"type":"MeshRenderer","fields":{"materials":["Templates/Construction/Materials/Metal"]}}]}]}]})");
        Frame();
        const std::string name =
            root->FindChild("Part/Mesh")->GetComponent<eng::Renderer>()->sharedMaterial()->assetName();
        EXPECT_EQ(name,
                  index == 1 ? "Templates/Construction/Materials/Roof2" : "Templates/Construction/Materials/Metal");
        if (index != 1) {
            EXPECT_EQ(eng::Log::Entries().back().level, eng::LogLevel::Error);
        }
        eng::Destroy(root);
        Frame();
    }
}

// Each draw from 0 to 99 is passed once, so the counts are exact percentages and chance plays no
// part. Pick must return 0 to 3, as its result indexes the array.
TEST(BrickMaterialRandomizer, SplitsTheDrawsFortyTwentyTwentyTwenty) {
    int counts[4] = {};
    for (int r = 0; r < 100; ++r) ++counts[BrickMaterialRandomizer::Pick(r)];
    EXPECT_EQ(counts[0], 40);
    EXPECT_EQ(counts[1], 20);
    EXPECT_EQ(counts[2], 20);
    EXPECT_EQ(counts[3], 20);
}

// The empty log is the whole check: having no children to work on is accepted without a warning or
// an error.
TEST_F(SiteTest, ARandomizerWithoutChildrenDoesNothing) {
    Build(R"({"name":"Empty","components":[{"type":"BrickMaterialRandomizer"}]})");
    Frame();
    EXPECT_TRUE(eng::Log::Entries().empty());
}

// The activator's three states, with one part and with none, as a table of who is active.
TEST_F(SiteTest, ActivatorsShowASiteAsPlacedBuildingOrNotStarted) {
    eng::Object* root = Build(R"({"name":"Site","components":[
        {"type":"ConstructionActivator","fields":{"_constructing":{"ref":1},"_placed":{"ref":2},"_cameraSetter":{"ref":3}}},
        {"type":"Constructor"},{"type":"Ardenvale.Saving.SaveableEntity","fields":{"uniqueIdentifier":"x"}}],
      "children":[{"name":"Constructing","id":1},{"name":"Placed","id":2},{"name":"Camera","id":3},
        {"name":"Part","components":[{"type":"PartActivator","fields":{"_constructor":{"ref":4},"_placed":{"ref":5}}}],
         "children":[{"name":"PartBuilding","id":4},{"name":"PartPlaced","id":5}]}]})");
    Frame();
    auto* activator = root->GetComponent<ConstructionActivator>();
    // The JSON does not set this list; the activator has found the PartActivator below it by the
    // first frame.
    ASSERT_EQ(activator->_partActivators.size(), 1u);
    // Five digits for the objects, then C and S for an enabled Constructor and SaveableEntity.
    // 10110CS means that Constructing, Camera and PartBuilding are active, Placed and PartPlaced
    // are not, and both components are on.
    auto state = [&] {
        std::string s;
        for (const char* n : {"Constructing", "Placed", "Camera", "Part/PartBuilding", "Part/PartPlaced"})
            s += root->FindChild(n)->activeSelf() ? '1' : '0';
        s += root->GetComponent<Constructor>()->enabled() ? 'C' : '-';
        s += root->GetComponent<Ardenvale::Saving::SaveableEntity>()->enabled() ? 'S' : '-';
        return s;
    };
    activator->SetActivationStatue(ActivationStatue::NotStarted);
    EXPECT_EQ(state(), "00000--");
    activator->SetActivationStatue(ActivationStatue::Building);
    EXPECT_EQ(state(), "10110CS");
    activator->SetActivationStatue(ActivationStatue::Placed);
    EXPECT_EQ(state(), "01001--");

    // Without part activators only the three objects follow the state.
    activator->_partActivators.clear();
    activator->SetActivationStatue(ActivationStatue::Building);
    // The part's digits are cut off, since with the list empty its objects no longer follow the
    // state.
    EXPECT_EQ(state().substr(0, 3), "101");
    activator->SetActivationStatue(ActivationStatue::NotStarted);
    EXPECT_EQ(state().substr(0, 3), "000");
}

// The checks stand at 25, 35 and 97 frames, or 0.42, 0.58 and 1.62 s. The last is past 0.5 s plus
// the 1 s delay, so the third view is due even if the delay counts from the second. The site is
// there because the Constructor holds _camDelay.
TEST_F(SiteTest, TheCameraShifterMovesToTheSecondViewThenTheThird) {
    BuildSite({{{{"Brick", 1}}}}, -1, 0, R"(,"_camDelay":1)");
    eng::Object* cams = Build(R"({"name":"Cams","components":[{"type":"ConstructionVCamShifter",
        "fields":{"_children":[{"ref":1},{"ref":2},{"ref":3}]}}],
      "children":[{"name":"A","id":1},{"name":"B","id":2,"active":false},{"name":"C","id":3,"active":false}]})");
    auto active = [&] {
        std::string s;
        for (const char* n : {"A", "B", "C"}) s += cams->FindChild(n)->activeSelf() ? '1' : '0';
        return s;
    };
    Frames(25);
    EXPECT_EQ(active(), "100");
    Frames(10);  // past 0.5 s
    EXPECT_EQ(active(), "010");
    Frames(62);  // past the constructor's delay of 1 s
    EXPECT_EQ(active(), "001");
}

// The setter moves the hole's parent to (5, 0, -2), and the hole's own offset of (0, 1, 0) makes
// (5, 1, -2). The brick is put in its place before the start-up, and must land there again.
TEST_F(SiteTest, PiecesJumpFromTheHoleThatTheHoleParentSetterPlaced) {
    Build(R"({"name":"HoleParent","components":[{"type":"HoleParentSingleton"}],
              "children":[{"name":"Hole","position":[0,1,0],"components":[{"type":"HolePoint"}]}]})");
    Build(R"({"name":"Spot","position":[5,0,-2],"components":[{"type":"HoleParentSetter"}]})");
    BuildSite({{{{"Brick", 1}}}});
    Pieces(0, "Brick")[0]->transform().SetPosition({0, 3, 4});
    StartUp();
    EXPECT_EQ(HolePoint::Current()->position(), (eng::Vec3{5, 1, -2}));
    Stock(ResourceType::Brick, 1);
    Press();
    Frame();
    // Right after the start of the jump the piece is near the hole, half a second later in place.
    const eng::Vec3 early = Pieces(0, "Brick")[0]->transform().position();
    // From the hole to the brick's place is about 8.06 units, so being within 1 unit of the hole
    // shows that the jump starts there.
    EXPECT_LT((early - eng::Vec3{5, 1, -2}).Magnitude(), 1.0f);
    Frames(40);
    EXPECT_LT((Pieces(0, "Brick")[0]->transform().position() - eng::Vec3{0, 3, 4}).Magnitude(), 1e-3f);
}

}  // namespace
}  // namespace sitetest

namespace sitetest {
namespace {

// The texts follow the site's state: a brick to build but no stock, stock for it, nothing left to
// build. The frame after stocking lets the counter take in the change. Comparing with
// SiteCounter's constants leaves the wording free to change.
TEST_F(SiteTest, TheHintSaysWhatToDoNext) {
    BuildSite({{{{"Brick", 1}}}});
    eng::Object* hint =
        Build(R"({"name":"Hint","components":[{"type":"Text"},{"type":"SiteCounter","fields":{"shows":"Hint"}}]})");
    auto shown = [&] { return hint->GetComponent<eng::Text>()->text; };
    StartUp();
    EXPECT_EQ(shown(), SiteCounter::EmptyText);
    Stock(ResourceType::Brick, 1);
    Frame();
    EXPECT_EQ(shown(), SiteCounter::HoldText);
    HoldAndCount(3);
    EXPECT_EQ(shown(), SiteCounter::DoneText);
}

}  // namespace
}  // namespace sitetest
