// The constructor's passes: queue order floor by floor, one piece per frame while the finger is
// held, paint after the floor's bricks, the roof after its floor, resuming after a release, and
// restoring placed pieces from a saved state.
#include "SiteFixture.h"
#include "engine/anim/Tween.h"

namespace sitetest {
namespace {

// Builds a site from a list of floors, each a list of kinds with piece counts, then stocks
// resources, holds the finger and reads back which pieces show. ShownMap gives one character per
// piece in placing order, 1 for shown and 0 for hidden, so "1100" means two of four are up. A
// usual test runs StartUp, then Stock, then a press or HoldAndCount with a number of frames.
// Release comes before the next pass, and tables that build several sites destroy each one before
// the next.
TEST_F(SiteTest, HeldFingerPlacesBricksThenPaintOnePieceAFrame) {
    BuildSite({{{{"Brick", 4}, {"Paint", 2}}}});
    StartUp();
    Stock(ResourceType::Brick, 4);
    Stock(ResourceType::Paint, 2);
    Press();
    Frame();
    EXPECT_EQ(ShownMap(0, "Brick"), "1000") << "the first piece comes in the frame of the press";
    Frame();
    EXPECT_EQ(ShownMap(0, "Brick"), "1100");
    // Five frames have now passed since the press, which gives four bricks and the first paint.
    Frames(3);
    EXPECT_EQ(ShownMap(0, "Brick"), "1111");
    EXPECT_EQ(ShownMap(0, "Paint"), "10");
    // Only one paint is left. The spare frames let the pass run out and finalize the site.
    Frames(3);
    EXPECT_EQ(ShownMap(0, "Paint"), "11");
    EXPECT_EQ(Site().PlacedOf(ResourceType::Brick), 4);
    EXPECT_EQ(Site().PlacedOf(ResourceType::Paint), 2);
    EXPECT_EQ(StockOf(ResourceType::Brick), 0);
    EXPECT_TRUE(Site()._isItFinalized);
}

// Paint waits for the floor's bricks: stock and earlier placements decide, as a table.
TEST_F(SiteTest, PaintComesOnceNoUnplacedBrickIsLeftOnTheFloor) {
    struct Case {
        const char* name;
        int bricksInStock, bricksPlacedBefore, paintInStock;
        std::string bricksShown, paintShown;
    };
    // The floor needs four bricks. Three in stock leave one unplaced, which blocks the paint,
    // while 0 + 4 and 2 + 2 both leave none. What counts is the bricks still missing, not the
    // bricks in stock.
    const Case cases[] = {
        {"short of bricks: no paint", 3, 0, 2, "1110", "00"},
        {"every brick placed before, none in stock: paint", 0, 4, 2, "1111", "11"},
        {"two placed before, two in stock: paint", 2, 2, 2, "1111", "11"},
        {"no paint in stock", 4, 0, 0, "1111", "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Object* site = BuildSite({{{{"Brick", 4}, {"Paint", 2}}}});
        Constructor* constructor = site->GetComponent<Constructor>();
        // Earlier placements are restored before StartUp, the way a loaded game would find them.
        if (c.bricksPlacedBefore) {
            Constructor::Counts placed;
            placed.Add(ResourceType::Brick, c.bricksPlacedBefore);
            constructor->RestoreState(ConstructorSaveData{placed});
        }
        // The resource manager is reached statically and outlives the site, so each row
        // initializes it again.
        Pellwick::ResourceManager::Initialize();
        StartUp();
        Stock(ResourceType::Brick, float(c.bricksInStock));
        Stock(ResourceType::Paint, float(c.paintInStock));
        // Twelve frames are twice the floor's six pieces, so a piece still hidden is one that was
        // held back, not one that lacked time.
        HoldAndCount(12);
        EXPECT_EQ(ShownMap(0, "Brick"), c.bricksShown);
        EXPECT_EQ(ShownMap(0, "Paint"), c.paintShown);
        // The finger goes up before the site is destroyed, so the next row begins with a fresh
        // press.
        Release();
        Frame();
        eng::Destroy(site);
        Frame();
    }
}

TEST_F(SiteTest, AFloorWithoutBricksIsPainted) {
    // Floor 1 has paint only. With no brick to wait for, the rule about unplaced bricks is met
    // from the start.
    BuildSite({{{{"Brick", 2}}}, {{{"Paint", 3}}}});
    StartUp();
    Stock(ResourceType::Brick, 2);
    Stock(ResourceType::Paint, 3);
    HoldAndCount(10);
    EXPECT_EQ(ShownMap(1, "Paint"), "111");
}

TEST_F(SiteTest, NeverMoreThanOnePieceAFrame) {
    // The floors hold 9, 7 and 3 pieces, 19 together, with floor 2 as the roof after floor 0. Kind
    // changes, floor changes and the roof are the places where a second piece could slip into one
    // frame.
    BuildSite({{{{"Brick", 6}, {"Paint", 3}}}, {{{"Brick", 5}, {"Paint", 2}}}, {{{"Brick", 3}}}}, 2, 0);
    StartUp();
    Stock(ResourceType::Brick, 100);
    Stock(ResourceType::Paint, 100);
    // Stock and frames both exceed the 19 pieces, so neither of them hides a frame with two.
    EXPECT_EQ(HoldAndCount(40), 1);
    EXPECT_EQ(Site()._currentResourceCount, 19);
}

TEST_F(SiteTest, ReleasingAndPressingAgainContinuesWithTheNextPieces) {
    BuildSite({{{{"Brick", 4}}}});
    StartUp();
    Stock(ResourceType::Brick, 4);
    Press();
    Frame();
    Frame();  // the second piece
    Release();
    // Frames without a finger place nothing, although two bricks are still in stock.
    Frames(3);
    EXPECT_EQ(ShownMap(0, "Brick"), "1100");
    // Stopping halfway must not finalize the site, or the second hold could not finish it.
    EXPECT_FALSE(Site()._isItFinalized);
    HoldAndCount(5);
    EXPECT_EQ(ShownMap(0, "Brick"), "1111");
    EXPECT_TRUE(Site()._isItFinalized);
}

TEST_F(SiteTest, ALaterPassPlacesTheRemainingElementsNotTheFirstOnesAgain) {
    BuildSite({{{{"Brick", 10}}}});
    StartUp();
    // The first pass runs out after four of ten bricks, so the second has to start at element 4.
    // Starting at 0 again would spend stock on pieces that already show.
    Stock(ResourceType::Brick, 4);
    HoldAndCount(6);
    Release();
    Frame();
    EXPECT_EQ(ShownMap(0, "Brick"), "1111000000");
    Stock(ResourceType::Brick, 6);
    HoldAndCount(8);
    EXPECT_EQ(ShownMap(0, "Brick"), "1111111111");
    // The count covers both passes, 4 + 6, and does not begin again with the second.
    EXPECT_EQ(Site()._earlierFloorGaper[ResourceType::Brick], 10);
}

// With an empty stock a press places nothing and leaves the site open for later.
TEST_F(SiteTest, AnEmptyStockDoesNotFinalizeTheSite) {
    BuildSite({{{{"Brick", 2}}}});
    StartUp();
    HoldAndCount(5);
    Release();
    Frame();
    EXPECT_EQ(ShownMap(0, "Brick"), "00");
    // A finalized site ignores presses, so finalizing on an empty stock would leave these two
    // bricks hidden for good.
    EXPECT_FALSE(Site()._isItFinalized);
    Stock(ResourceType::Brick, 2);
    HoldAndCount(4);
    EXPECT_EQ(ShownMap(0, "Brick"), "11");
    EXPECT_TRUE(Site()._isItFinalized);
    // Finalized: a new press does nothing more.
    Release();
    Frame();
    Stock(ResourceType::Brick, 5);
    HoldAndCount(3);
    // The stock is untouched, so the press on a finished site has not taken units without showing
    // pieces.
    EXPECT_EQ(StockOf(ResourceType::Brick), 5);
}

TEST_F(SiteTest, TheRoofComesAfterItsFloorAndTheFloorsAfterItAreStillBuilt) {
    // Floors 0 and 1, the roof (floor 2 in the list) after floor 0.
    BuildSite({{{{"Brick", 2}}}, {{{"Brick", 3}}}, {{{"Brick", 2}}}}, 2, 0);
    StartUp();
    Stock(ResourceType::Brick, 7);
    Press();
    // Frames 1 and 2 fill floor 0 and frame 3 puts up the first roof piece, ahead of floor 1.
    Frames(3);
    EXPECT_EQ(ShownMap(0, "Brick"), "11");
    EXPECT_EQ(ShownMap(2, "Brick"), "10");
    EXPECT_EQ(ShownMap(1, "Brick"), "000");
    Release();  // the roof, once begun, does not look at the finger
    Frames(3);
    EXPECT_EQ(ShownMap(2, "Brick"), "11");
    HoldAndCount(5);
    EXPECT_EQ(ShownMap(1, "Brick"), "111") << "pieces on floors after the roof's are not skipped";
    EXPECT_TRUE(Site()._isItFinalized);
}

TEST_F(SiteTest, TheRoofWaitsWhileAKindWithStockRanShortOnItsFloor) {
    BuildSite({{{{"Brick", 3}}}, {{{"Brick", 2}}}, {{{"Brick", 1}}}}, 2, 0);
    StartUp();
    // Floor 0 needs three bricks and gets two. The missing one holds back the roof and floor 1 as
    // well.
    Stock(ResourceType::Brick, 2);
    HoldAndCount(6);
    EXPECT_EQ(ShownMap(0, "Brick"), "110");
    EXPECT_EQ(ShownMap(2, "Brick"), "0");
    EXPECT_EQ(ShownMap(1, "Brick"), "00") << "a kind left unfinished waits on its floor";
    Release();
    Frame();
    // Two and four bricks match the six pieces of the building exactly, so one unit spent twice
    // would leave a hidden piece.
    Stock(ResourceType::Brick, 4);
    HoldAndCount(8);
    // The joined string shows that every piece is up in the end. It does not check the order.
    EXPECT_EQ(ShownMap(0, "Brick") + ShownMap(2, "Brick") + ShownMap(1, "Brick"), "111111");
}

TEST_F(SiteTest, KindsFollowTheQueueOrderOnEveryFloor) {
    // The queue names Paint first, a kind this floor does not have, so a missing kind must be
    // passed over without costing a frame.
    UseQueue({ResourceType::Paint, ResourceType::Wood, ResourceType::Brick});
    BuildSite({{{{"Brick", 1}, {"Wood", 1}}}}, -1, 0, R"(,"_isThereAnyBrick":false)");
    StartUp();
    // Brick is stocked first and also listed first on the floor, so Wood coming up first can only
    // be due to the queue.
    for (ResourceType k : {ResourceType::Brick, ResourceType::Wood}) Stock(k, 1);
    Press();
    Frame();
    EXPECT_EQ(ShownMap(0, "Wood") + ShownMap(0, "Brick"), "10");
    Frame();
    EXPECT_EQ(ShownMap(0, "Wood") + ShownMap(0, "Brick"), "11");
}

// Saved counts, as a table: what the restore shows and what the next pass places.
TEST_F(SiteTest, RestoredPiecesAreShownWithoutJumpsAndTheNextOnesFollow) {
    struct Case {
        const char* name;
        std::vector<std::pair<ResourceType, int>> saved;
        std::string shownAfterStartUp, shownAfterPass;
    };
    // Each expected string joins floor 0's three pieces and floor 1's two. A saved 40 is cut to
    // the five that exist, -4 counts as nothing, and a saved Wood has no piece to show.
    const Case cases[] = {
        {"three of five",
         {{ResourceType::Brick, 3}},
         "111"
         "00",
         "111"
         "11"},
        {"more than the building holds",
         {{ResourceType::Brick, 40}},
         "111"
         "11",
         "111"
         "11"},
        {"a negative count",
         {{ResourceType::Brick, -4}},
         "000"
         "00",
         "111"
         "11"},
        {"the kind missing from the map",
         {{ResourceType::Wood, 2}},
         "000"
         "00",
         "111"
         "11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Object* site = BuildSite({{{{"Brick", 3}}}, {{{"Brick", 2}}}});
        Constructor::Counts saved;
        for (auto [k, n] : c.saved) saved.Add(k, n);
        site->GetComponent<Constructor>()->RestoreState(ConstructorSaveData{saved});
        Pellwick::ResourceManager::Initialize();
        // The restored pieces already show here, before StartUp and without a press.
        Frames(3);
        EXPECT_EQ(ShownMap(0, "Brick") + ShownMap(1, "Brick"), c.shownAfterStartUp);
        EXPECT_EQ(eng::TweenSystem::Instance().activeCount(), 0u) << "restored pieces do not jump";
        StartUp();
        // Five bricks are enough for the rows that restored nothing. Rows with restored pieces
        // need fewer and leave some over.
        Stock(ResourceType::Brick, 5);
        HoldAndCount(8);
        EXPECT_EQ(ShownMap(0, "Brick") + ShownMap(1, "Brick"), c.shownAfterPass);
        Release();
        Frame();
        eng::Destroy(site);
        Frame();
    }
}

TEST_F(SiteTest, TheCaptureHoldsNoneUntilBuiltOrLoaded) {
    BuildSite({{{{"Brick", 2}}}});
    StartUp();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Site().CaptureState()));
    Stock(ResourceType::Brick, 1);
    // One brick and two frames: one piece is placed, which is enough for the capture to hold data.
    HoldAndCount(2);
    auto state = Site().CaptureState();
    ASSERT_TRUE(std::holds_alternative<ConstructorSaveData>(state));
    EXPECT_EQ(*std::get<ConstructorSaveData>(state).PlacedResourceCount->Find(ResourceType::Brick), 1);
    // After the reset the capture is empty again, not a record with a count of zero.
    Site().ResetData();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Site().CaptureState()));
}

TEST_F(SiteTest, EachPlacedPieceTakesOneUnitAndLowersTheRequirement) {
    BuildSite({{{{"Brick", 3}}}});
    StartUp();
    // The requirement is filled from the building itself and stands at 3 before anything is
    // stocked.
    EXPECT_EQ(*ConstructionDataHolder::Instance()->RequiredResourcesDict().Find(ResourceType::Brick), 3);
    Stock(ResourceType::Brick, 5);
    HoldAndCount(5);
    // Three of the five units are spent. The pass stops at the number of pieces, not at the end of
    // the stock.
    EXPECT_EQ(StockOf(ResourceType::Brick), 2);
    EXPECT_EQ(*ConstructionDataHolder::Instance()->RequiredResourcesDict().Find(ResourceType::Brick), 0);
}

}  // namespace
}  // namespace sitetest
