// Assembling the house while the finger is held: which piece comes next in ordered and free
// building, what a placement costs and pays, winning and losing, and the restore from the record.
#include <string>
#include <vector>

#include "EndGameFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cameras/VirtualCameraManager.h"
#include "game/common/ObjectRotator.h"
#include "game/endgame/EndGame.h"
#include "game/endgame/HouseCamera.h"
#include "game/endgame/HouseUI.h"
#include "game/endgame/LoseReason.h"
#include "game/frame/HapticDevice.h"
#include "game/hammers/HammerDisplays.h"
#include "game/saves/SaveFile.h"
#include "game/values/UIMoveManager.h"

using BaseAssets::BA;
using BaseAssets::HapticDevice;
using BaseAssets::HapticTypes;
using gametest::EndGameTest;
using gametest::GroupSpec;
using T = Value::Type;

namespace {

// Each test starts with a game in progress. The base set-up runs first, so the Playing status
// assigned here is the one the test body begins with.
class HouseTest : public EndGameTest {
protected:
    void SetUp() override {
        EndGameTest::SetUp();
        BA::gameStatus = BA::GameStatus::Playing;
    }
};

// Gives a house its groups and a stock of materials, lets a single frame pass under the finger and
// compares the pieces placed per group. Groups are tried in list order, and one is passed over
// when its current piece can't be paid for or when a group it waits for is unfinished.
TEST_F(HouseTest, OrderedBuildingTakesTheFirstGroupThatCanPlace) {
    struct Case {
        const char* what;
        std::vector<GroupSpec> groups;
        std::vector<std::pair<T, float>> held;
        std::vector<int> expectPlaced;  // pieces placed per group after one placement
    };
    // The second list of a group holds the indices of the groups it waits for. In the third case
    // group 0 lacks wood, group 1 could pay with stone but waits for group 0, and so the stone
    // goes to group 2, giving {0, 0, 1}.
    const Case cases[] = {
        {"the first group when it can", {{{"Tree"}}, {{"Stone"}}}, {{T::Tree, 1}, {T::Stone, 1}}, {1, 0}},
        {"a group without its material is passed over", {{{"Tree"}}, {{"Stone"}}}, {{T::Stone, 3}}, {0, 1}},
        {"a group whose wait target is incomplete is passed over",
         {{{"Tree", "Tree"}}, {{"Stone"}, {0}}, {{"Stone"}}},
         {{T::Stone, 5}},
         {0, 0, 1}},
        {"nothing placeable when the only affordable group waits",
         {{{"Stone"}}, {{"Tree"}, {0}}},
         {{T::Tree, 1}},
         {0, 0}},
        {"only the current piece's material counts", {{{"Glass", "Tree"}}, {{"Tree"}}}, {{T::Tree, 5}}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gm->orederedBuild = true;
        House* h = MakeHouse(c.groups);
        for (auto [type, n] : c.held) Give(type, n);
        h->StartBuilding();
        // An expectation made of zeros marks a case that is lost at the start. It needs its own
        // branch, since the building has already ended when StartBuilding returns and there is no
        // hold to test.
        if (c.expectPlaced == std::vector<int>(c.expectPlaced.size(), 0)) {
            // Nothing can be placed: the start itself loses.
            EXPECT_FALSE(h->IsBuilding());
            EXPECT_EQ(BA::gameStatus, BA::GameStatus::Lose);
        } else {
            ASSERT_TRUE(h->IsBuilding());
            // One frame is enough for one placement. A longer hold would place further pieces and
            // hide which group was chosen first.
            PointerDown(360);
            Step(1);
            PointerUp(360);
            EXPECT_EQ(PlacedGroups(h), c.expectPlaced);
        }
        // Next case on a fresh house and record.
        engine.Destroy(&h->object());
        Step(1);
        // Giving the negative of what is held empties the store. The second case, for example,
        // ends with 2 of its 3 stones left, which would make stone groups affordable in later
        // cases.
        for (T t : {T::Tree, T::Stone, T::Glass}) Give(t, -Current(t));
        // Without a new record the next house would restore the pieces placed in this case. The
        // status needs resetting too, because the fourth case leaves it at Lose and the fifth has
        // to start in play.
        BA::SaveData = BaseAssets::SaveData{};
        BA::gameStatus = BA::GameStatus::Playing;
    }
}

// Free building goes by material inside a group: the pieces of the first named material for as
// long as they can be paid for, then those of the next. A piece that can't be paid for holds up
// neither the later pieces of its group nor the following groups.
TEST_F(HouseTest, FreeBuildingWalksEachGroupsMaterialsInTheOrderTheyWereFirstNamed) {
    gm->orederedBuild = false;
    // Group 0 names glass first, then wood; wait targets play no part in free building.
    House* h = MakeHouse({{{"Glass", "Tree", "Glass", "Tree"}}, {{"Stone"}, {0}}});
    Give(T::Tree, 10);
    Give(T::Glass, 1);
    Give(T::Stone, 10);
    h->StartBuilding();
    Hold(40);
    // One glass, then the woods of group 0; the second glass is never affordable so group 1's
    // stone follows, and the hold ends when only that glass is left.
    const auto& pieces = h->pieceParents[0]->Pieces;
    // Piece 2 is the second glass and stays open, while piece 3, a wood that comes after it in the
    // list, is placed. Strict list order would have stopped at piece 2.
    EXPECT_TRUE(pieces[0]->placed);
    EXPECT_TRUE(pieces[1]->placed);
    EXPECT_FALSE(pieces[2]->placed);
    EXPECT_TRUE(pieces[3]->placed);
    // Group 1 names group 0 as its wait target, and group 0 is still incomplete here, yet its
    // stone is placed.
    EXPECT_TRUE(h->pieceParents[1]->Pieces[0]->placed);
    EXPECT_EQ(Current(T::Tree), 8);
    EXPECT_EQ(Current(T::Stone), 9);
    EXPECT_EQ(Current(T::Glass), 0);
    EXPECT_EQ(h->placedCount, 4);
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Lose);
    // The record holds exactly the placed pieces, by their number in the house.
    std::vector<int> saved;
    for (const auto& [index, done] : BA::SaveData.houseBuildData)
        if (done) saved.push_back(index);
    // Piece numbers start at 1 and run on across groups: group 0 has 1 to 4 and the stone of group
    // 1 is 5. The missing 3 is the second glass.
    EXPECT_EQ(saved, (std::vector<int>{1, 2, 4, 5}));
}

// Three wood pieces and one wood: the first placement succeeds, the next attempt loses, and the
// finger stays down for the rest of the 30 frames. Both building modes have to end the same way,
// though they keep their progress in different maps.
TEST_F(HouseTest, HoldingWithNothingToPlaceLosesOnceAndLaterFramesDoNothing) {
    for (bool ordered : {true, false}) {
        SCOPED_TRACE(ordered ? "ordered" : "free");
        gm->orederedBuild = ordered;
        // The first pass leaves a lost game and a record with one piece placed, so both are reset
        // before the second house is made. The store needs no reset, as the one wood has been
        // spent.
        BA::SaveData = BaseAssets::SaveData{};
        BA::gameStatus = BA::GameStatus::Playing;
        House* h = MakeHouse({{{"Tree", "Tree", "Tree"}}});
        Give(T::Tree, 1);
        h->StartBuilding();
        ASSERT_TRUE(h->IsBuilding());
        PointerDown(360);
        Step(30);
        PointerUp(360);
        Step(5);
        EXPECT_EQ(h->placedCount, 1);
        EXPECT_FALSE(h->IsBuilding());
        // The counter goes up by one with a loss. Had the held frames after the first loss been
        // handled as new attempts, it would read more than 1.
        EXPECT_EQ(BA::SaveData.houseRepeatCounter, 1) << "lost more than once";
        EXPECT_EQ(BA::gameStatus, BA::GameStatus::Lose);
        // The record keeps the progress for the next attempt.
        if (ordered)
            EXPECT_EQ(*BA::SaveData.houseBuildDataSequential.Find(0), 1);
        else
            EXPECT_TRUE(*BA::SaveData.houseBuildData.Find(1));
        engine.Destroy(&h->object());
        Step(1);
    }
}

// Placement needs both the finger and an elapsed interval. The house has four pieces and wood for
// ten, so neither pieces nor material limit the count.
TEST_F(HouseTest, NoPlacementWithoutTheFingerOrBeforeTheInterval) {
    House* h = MakeHouse({{{"Tree", "Tree", "Tree", "Tree"}}}, R"(, "placeInterval": 0.1)");
    Give(T::Tree, 10);
    h->StartBuilding();
    // Twenty frames are about 0.33 s, more than three intervals, so a timer that placed without
    // looking at the finger would show up here.
    Step(20);
    EXPECT_EQ(h->placedCount, 0) << "placed without the finger";
    PointerDown(360);
    Step(13);  // about 0.22 s: the first frame places, then one every 0.1 s
    PointerUp(360);
    // The placements fall at about 0, 0.1 and 0.2 s of the hold. A fourth would be due at about
    // 0.3 s, after the finger is lifted.
    EXPECT_EQ(h->placedCount, 3);
}

// The win is handled inside the last placement, before that placement plays its own haptic. The
// order of the haptics shows this, and the saved file shows that the record was advanced before it
// was written.
TEST_F(HouseTest, TheLastPieceWinsBeforeItsOwnHapticAndAdvancesTheHouse) {
    Make("End")->AddComponent<EndGame>();  // the completion's target only
    House* h = MakeHouse({{{"Tree", "Tree"}}});
    Give(T::Tree, 2);
    // A value other than zero, so that the reset on the win can be seen.
    BA::SaveData.houseRepeatCounter = 3;
    h->StartBuilding();
    // Cleared after the start of building, so the list holds just the haptics of the two
    // placements and the win.
    HapticDevice::Reset();
    PointerDown(360);
    Step(10);
    PointerUp(360);
    EXPECT_EQ(h->BuildPercent(), 1);
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Win);
    const auto& played = HapticDevice::played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0], HapticTypes::LightImpact);
    EXPECT_EQ(played[1], HapticTypes::HeavyImpact);  // the win
    EXPECT_EQ(played[2], HapticTypes::LightImpact);  // then the last placement's own
    // The record moved on before the end-of-run save, which already holds the next house.
    EXPECT_TRUE(BA::SaveData.houseBuildData.empty());
    EXPECT_TRUE(BA::SaveData.houseBuildDataSequential.empty());
    EXPECT_EQ(BA::SaveData.houseRepeatCounter, 0);
    // Read back from disk, because the record in memory would look right even if the save had been
    // made before the house advanced.
    const auto saved = BaseAssets::SaveFile::Load(BaseAssets::Defines::saveFolder()).data;
    EXPECT_EQ(saved.houseRepeatCounter, 0);
    EXPECT_TRUE(saved.houseBuildData.empty());
}

// Making a house with a record present marks the recorded pieces as placed, without taking
// material or paying money. The pieces are numbered 1 to 3 for the wood group and 4 and 5 for the
// stone group.
TEST_F(HouseTest, RestoreBringsBackThePlacedPiecesWithoutCost) {
    struct Case {
        bool ordered;
        std::vector<std::pair<int, int>> sequential;  // group -> placed
        std::vector<int> free;                        // piece numbers placed
        std::vector<bool> expect;                     // per piece in house order
    };
    // In the last case the count of 99 is cut to the three pieces of group 0 and -4 is raised to
    // 0, which gives three placed pieces and none in group 1.
    const Case cases[] = {
        {false, {}, {2, 4}, {false, true, false, true, false}},
        {false, {{0, 2}}, {}, {false, false, false, false, false}},  // the other mode's map is ignored
        {true, {{0, 2}, {1, 1}}, {1, 5}, {true, true, false, true, false}},
        {true, {{0, 99}, {1, -4}}, {}, {true, true, true, false, false}},  // damaged counts are kept in range
    };
    for (const Case& c : cases) {
        BA::SaveData = BaseAssets::SaveData{};
        for (auto [g, n] : c.sequential) BA::SaveData.houseBuildDataSequential[g] = n;
        for (int i : c.free) BA::SaveData.houseBuildData[i] = true;
        // The mode has to be set before the house is made. The pieces are already restored when
        // MakeHouse returns, and the mode decides which of the two maps is read.
        gm->orederedBuild = c.ordered;
        const float money = Current(T::Money);
        House* h = MakeHouse({{{"Tree", "Tree", "Tree"}}, {{"Stone", "Stone"}}});
        std::vector<bool> placed;
        int count = 0;
        for (const auto& g : h->pieceParents)
            for (const auto& p : g->Pieces) {
                placed.push_back(p->placed);
                count += p->placed;
            }
        EXPECT_EQ(placed, c.expect) << "ordered " << c.ordered;
        EXPECT_EQ(h->placedCount, count);
        // Restored pieces no longer count as needed. With pieces 2 and 4 restored, for instance,
        // the five pieces leave needs of 3.
        EXPECT_EQ(h->TotalNeeds().Count(T::Tree) + h->TotalNeeds().Count(T::Stone), 5 - count);
        // A placement pays after half a second, so one full second passes before the money is
        // compared.
        Step(60);
        EXPECT_EQ(Current(T::Money), money) << "a restored piece paid";
        EXPECT_EQ(Current(T::Tree), 0);
        engine.Destroy(&h->object());
        Step(1);
    }
}

// With no piece left there is no placement that could trigger the win, so StartBuilding has to
// complete the house itself. No finger is used here. The record is cleared as after a normal win,
// or the next house would start with these two pieces placed.
TEST_F(HouseTest, ARestoredCompleteHouseIsCompletedAtTheStart) {
    // A record saved with every piece placed but the house never advanced.
    Make("End")->AddComponent<EndGame>();  // the completion's target only
    BA::SaveData.houseBuildData[1] = true;
    BA::SaveData.houseBuildData[2] = true;
    House* h = MakeHouse({{{"Tree", "Stone"}}});
    EXPECT_EQ(h->BuildPercent(), 1);
    h->StartBuilding();
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Win);
    EXPECT_EQ(BA::SaveData.houseRepeatCounter, 0);
    EXPECT_TRUE(BA::SaveData.houseBuildData.empty());
}

// An interval of 0 gives one placement per frame, so 300 bricks give a sample large enough to
// check the share of coins as well as the exact payment.
TEST_F(HouseTest, APlacementCostsOneUnitAndPaysHalfASecondLaterWithACoinAboutOneTimeInThree) {
    gametest::WriteFile(gametest::TestRoot() / "assets/UI/TestHouseIcon.json",
                        R"({"template": {"name": "Icon", "components": [{"type": "Image"}, {"type": "UIMover"}]}})");
    auto* icons = Build(R"({"name": "Icons", "components": [{"type": "UIMoveManager",
                           "fields": {"prefObject": "UI/TestHouseIcon", "count": 400}}]})")
                      ->GetComponent<UIMoveManager>();
    gm->pieceRewardMultiplier = 2;
    const int n = 300;
    House* h = MakeHouse({{std::vector<std::string>(n, "Brick")}}, R"(, "placeInterval": 0)");
    Give(T::Brick, n);
    h->StartBuilding();
    PointerDown(360);
    Step(1);
    EXPECT_EQ(Current(T::Brick), n - 1);
    EXPECT_EQ(Current(T::Money), 0);
    Step(29);  // 30 frames = 0.5 s after the first placement
    EXPECT_EQ(Current(T::Money), 0) << "paid before half a second";
    // With the 30 frames before, the finger is down for 330 frames, enough for the 300 placements.
    Step(n);
    PointerUp(360);
    EXPECT_EQ(Current(T::Brick), 0);
    Step(120);  // every payment made and every coin landed
    // The payment is exact: 300 pieces at a multiplier of 2 give 600. The last pieces are paid for
    // after the house is already complete, so the end of building must not drop payments that are
    // still due.
    EXPECT_EQ(Current(T::Money), 2 * n);
    // The share of coins is random, so a range is checked. With a chance of one in three the mean
    // is 100 and the standard deviation is the root of 300 x 1/3 x 2/3, about 8.2. A margin of 35
    // is more than four deviations, which makes a failure by chance very rare.
    EXPECT_GT(icons->index, n / 3 - 35);
    EXPECT_LT(icons->index, n / 3 + 35);
}

// An unplaced piece wears the house's transparent material and gets its own back in the frame it
// is placed. The jump then starts from the hole and must end at the authored position and scale,
// not at values taken during the movement.
TEST_F(HouseTest, PiecesShowThePreviewMaterialUntilPlacedAndJumpOutOfTheHole) {
    gametest::WriteFile(gametest::TestRoot() / "assets/Materials/TestWood.json",
                        R"({"type": "Material", "fields": {"color": [0.6, 0.4, 0.2, 1]}})");
    gametest::WriteFile(gametest::TestRoot() / "assets/Materials/TestPreview.json",
                        R"({"type": "Material", "fields": {"color": [1, 1, 1, 0.3]}})");
    House* h = Build(R"({"name": "House", "components": [{"type": "House", "fields": {"levelArray": [1],
                          "transparentMaterial": "Materials/TestPreview"}}],
                        "children": [{"name": "Wall", "components": [{"type": "HousePieceParent"}], "children": [
                          {"name": "Log", "position": [2, 3, 30], "scale": [2, 1, 1], "components": [
                            {"type": "HousePiece"}, {"type": "MeshFilter"},
                            {"type": "MeshRenderer", "fields": {"materials": ["Materials/TestWood"]}}]}]}]})")
                   ->GetComponent<House>();
    Step(1);
    HousePiece* piece = h->pieceParents[0]->Pieces[0].get();
    auto* r = piece->object().GetComponent<eng::MeshRenderer>();
    EXPECT_EQ(r->materials[0]->assetName(), "Materials/TestPreview");
    Give(T::Tree, 1);
    h->StartBuilding();
    PointerDown(360);
    Step(1);
    PointerUp(360);
    EXPECT_EQ(r->materials[0]->assetName(), "Materials/TestWood");
    // It starts near the hole point, small, and lands exactly in place 0.5 s later.
    EXPECT_LT((piece->transform().position() - eng::Vec3{0, -1, 30}).Magnitude(), 1.0f);
    EXPECT_LT(piece->transform().localScale().x, 1.0f);
    // Forty frames are about 0.67 s, past the end of the jump.
    Step(40);
    EXPECT_NEAR((piece->transform().position() - eng::Vec3{2, 3, 30}).Magnitude(), 0, 1e-4f);
    EXPECT_NEAR(piece->transform().localScale().x, 2, 1e-4f);
}

// Three and one of the ten pieces are restored, which makes 0.4. The text shows the value at once,
// while the bar starts at 0 and approaches it over several frames.
TEST_F(HouseTest, PercentTextAndBarFollowTheBuildPercent) {
    gm->orederedBuild = true;
    BA::SaveData.houseBuildDataSequential[0] = 3;
    BA::SaveData.houseBuildDataSequential[1] = 1;
    MakeHouse({{{"Tree", "Tree", "Tree", "Tree", "Tree"}}, {{"Stone", "Stone", "Stone", "Stone", "Stone"}}});
    auto* text = Build(R"({"name": "Percent", "components": [{"type": "Text"}, {"type": "HouseBuildPercentText"}]})")
                     ->GetComponent<eng::Text>();
    auto* bar = Build(R"({"name": "Bar", "components": [{"type": "Image", "fields": {"fillAmount": 0}},
                         {"type": "HouseBuildPercentFill"}]})")
                    ->GetComponent<eng::Image>();
    Step(1);
    EXPECT_EQ(text->text, "%40");
    const float first = bar->fillAmount;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 0.4f);
    Step(120);
    EXPECT_NEAR(bar->fillAmount, 0.4f, 1e-3f);
    // Labels cut off the fraction, so 0.999 reads 99 and 100 is kept for a complete house. 0.29f
    // is stored slightly below 0.29: multiplied by 100 in double precision and then cut it would
    // give 28, while the label has to read 29.
    const std::pair<float, const char*> labels[] = {
        {0, "%0"}, {0.29f, "%29"}, {0.455f, "%45"}, {0.999f, "%99"}, {1, "%100"}};
    for (auto [p, label] : labels) EXPECT_EQ(BuildPercentLabel(p), label) << p;
}

// The lose panel's reason: the short materials by name (three or more as "MATERIALS") and each
// one's held and needed count, three to a line; nothing when nothing is short.
TEST_F(HouseTest, TheLoseReasonNamesTheShortMaterials) {
    const std::pair<std::vector<MaterialShortfall>, std::string> cases[] = {
        {{}, ""},
        {{{T::Glass, 0, 6}}, "NOT ENOUGH GLASS\nGLASS 0/6"},
        {{{T::Stone, 2, 5}, {T::Glass, 0, 6}}, "NOT ENOUGH STONE AND GLASS\nSTONE 2/5   GLASS 0/6"},
        {{{T::Stone, 0, 17}, {T::Glass, 0, 6}, {T::Metal, 1, 11}, {T::Brick, 0, 38}},
         "NOT ENOUGH MATERIALS\nSTONE 0/17   GLASS 0/6   METAL 1/11\nBRICK 0/38"},
    };
    for (const auto& [shortfalls, text] : cases) EXPECT_EQ(ShortfallLines(shortfalls), text);

    // On a house: wood held beyond the need is not short; the one stone piece is.
    MakeHouse({{{"Tree", "Tree", "Stone"}}});
    Give(T::Tree, 5);
    auto* reason = Build(R"({"name": "Reason", "components": [{"type": "Text"}, {"type": "LoseReasonText"}]})");
    // The reason is worked out from the needs of the house and the store, so it can be read here
    // before any building or loss.
    Step(2);
    EXPECT_EQ(reason->GetComponent<eng::Text>()->text, "NOT ENOUGH STONE\nSTONE 0/1");
    // The text follows the store: once the stone is there, nothing is short and the line goes
    // blank within a frame.
    Give(T::Stone, 1);
    Step(1);
    EXPECT_EQ(reason->GetComponent<eng::Text>()->text, "");
}

// The number is what the house still needs, and the bar is how much of that need is held.
TEST_F(HouseTest, NeedCountersShowWhatIsLeftAndAFillOfWhatIsHeld) {
    struct Case {
        float held;
        int needed;
        float fill;
    };
    // Nothing needed reads as a full bar, held or not (the division has no value there).
    const Case cases[] = {{0, 4, 0}, {2.9f, 4, 0.5f}, {9, 4, 1}, {1, 0, 1}, {0, 0, 1}, {-1, 3, 0}};
    for (const Case& c : cases) EXPECT_EQ(NeedFill(c.held, c.needed), c.fill) << c.held << " of " << c.needed;

    House* h = MakeHouse({{{"Tree", "Tree", "Stone"}}});
    auto* wood = Build(R"({"name": "Wood", "components": [{"type": "Text"}, {"type": "Image"},
                          {"type": "HouseNeedUIValues", "fields": {"needType": "Tree"}}]})");
    auto* glass = Build(R"({"name": "Glass", "components": [{"type": "Text"}, {"type": "Image"},
                           {"type": "HouseNeedUIValues", "fields": {"needType": "Glass"}}]})");
    Step(3);
    EXPECT_EQ(wood->GetComponent<eng::Text>()->text, "2");
    EXPECT_EQ(wood->GetComponent<eng::Image>()->fillAmount, 0);
    EXPECT_EQ(glass->GetComponent<eng::Text>()->text, "0");
    EXPECT_EQ(glass->GetComponent<eng::Image>()->fillAmount, 1);
    Give(T::Tree, 1);  // the store's update refreshes the bar
    // No frame is stepped between the gift and this check, so the bar has to be refreshed by the
    // store's own notification: 1 held of 2 needed is 0.5.
    EXPECT_EQ(wood->GetComponent<eng::Image>()->fillAmount, 0.5f);
    h->StartBuilding();
    PointerDown(360);
    Step(1);
    PointerUp(360);
    // The placed wood is no longer needed, so the number drops from 2 to 1.
    EXPECT_EQ(wood->GetComponent<eng::Text>()->text, "1");
}

// The start camera itself moves towards the pose of the end camera as the house grows. The end
// camera stays inactive and serves as a destination, and the complete camera takes over on the
// win.
TEST_F(HouseTest, TheCameraTravelsWithThePercentAndTurnsToTheCompleteViewOnTheWin) {
    Make("End")->AddComponent<EndGame>();  // the completion's target only
    eng::Object* runCams = Build(R"({"name": "Cameras", "components": [{"type": "VirtualCameraManager"}]})");
    eng::Object* year = Build(R"({"name": "Year", "components": [{"type": "YearUI"}]})");
    auto* brain = Build(R"({"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"},
                           {"type": "MainCamera"}]})")
                      ->GetComponent<eng::CameraBrain>();
    House* h = Build(R"({"name": "House", "components": [{"type": "House", "fields": {"placeInterval": 1,
                                                                                     "levelArray": [1]}}],
        "children": [
          {"name": "Wall", "components": [{"type": "HousePieceParent"}], "children": [
            {"name": "A", "components": [{"type": "HousePiece"}]}, {"name": "B", "components": [{"type": "HousePiece"}]},
            {"name": "C", "components": [{"type": "HousePiece"}]}, {"name": "D", "components": [{"type": "HousePiece"}]}]},
          {"name": "HouseCamera", "active": false, "components": [
            {"type": "HouseCamera", "fields": {"startCam": {"ref": 1}, "endCam": {"ref": 2}, "completeCam": {"ref": 3},
                                               "objectRotator": {"ref": 4}, "transitionSpeed": 10,
                                               "completeTransitionTime": 2.5}},
            {"type": "ObjectRotator", "id": 4}],
           "children": [
            {"name": "Start", "id": 1, "position": [0, 2, -10], "components": [{"type": "VirtualCamera"}]},
            {"name": "End", "id": 2, "position": [0, 10, -20], "rotation": [40, 0, 0],
             "components": [{"type": "VirtualCamera"}]},
            {"name": "Complete", "id": 3, "position": [8, 4, -8], "components": [{"type": "VirtualCamera"}]}]}]})")
                   ->GetComponent<House>();
    Step(70);  // past the first placement interval
    // The camera object is authored inactive, so the search has to include inactive children.
    // StartBuilding switches it on, as the check right after that call shows.
    auto* cam = h->object().GetComponentInChildren<HouseCamera>(true);
    Give(T::Tree, 4);
    h->StartBuilding();
    EXPECT_TRUE(cam->object().activeSelf());
    EXPECT_FALSE(year->activeSelf()) << "the year display stays over the house";
    PointerDown(360);
    Step(20);  // one piece placed, a quarter of the house; the view travels a quarter of the way
    EXPECT_FALSE(runCams->activeSelf());
    EXPECT_FALSE(cam->endCam->object().activeSelf());
    EXPECT_FALSE(cam->completeCam->object().activeSelf());
    EXPECT_EQ(h->placedCount, 1);
    const eng::Vec3 p = cam->startCam->transform().localPosition();
    // A quarter of the way from (0, 2, -10) to (0, 10, -20): y is 2 + 8/4 = 4, z is -10 - 10/4 =
    // -12.5, and the tilt is 40/4 = 10 degrees.
    EXPECT_NEAR(p.y, 4, 1e-4f);
    EXPECT_NEAR(p.z, -12.5f, 1e-4f);
    EXPECT_NEAR(cam->startCam->transform().localEulerAngles().x, 10, 0.5f);
    // The other three pieces follow at intervals of one second. The hold lasts 220 frames in all,
    // about 3.7 s, so the house is complete at about 3 s and some time is left for the turn to
    // begin.
    Step(200);
    PointerUp(360);
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Win);
    EXPECT_FALSE(cam->update);
    EXPECT_TRUE(cam->completeCam->object().activeSelf());
    EXPECT_TRUE(cam->completeCam->IsLive());
    // The blend time comes from completeTransitionTime of the house camera, which sets it on the
    // brain for the move to the complete view.
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 2.5f);
    EXPECT_TRUE(cam->objectRotator->useAngle && cam->objectRotator->angleLimit == 360 &&
                cam->objectRotator->totalAngle > 0)
        << "no full turn of the finished house";
}

// The content stays hidden until building starts. Then a cell is shown if the house needs its
// material, and the shown cells are spread evenly around the centre.
TEST_F(HouseTest, TheHouseUIShowsFromTheStartOfBuildingWithOnlyTheMaterialsOfTheHouse) {
    House* h = MakeHouse({{{"Tree", "Stone"}}});
    // The material name serves as both the object name and the needType, so the checks can find a
    // cell by its material.
    auto cell = [](const char* kind) {
        return std::string(R"({"name": ")") + kind + R"(", "components": [{"type": "RectTransform"},
                   {"type": "HouseNeedUIValues", "fields": {"needType": ")" +
               kind + R"("}}]})";
    };
    eng::Object* ui = Build(R"({"name": "House UI", "components": [{"type": "HouseBuildUI",
                               "fields": {"content": {"ref": 9}, "needSpacing": 100}}],
                               "children": [{"name": "Content", "id": 9, "children": [)" +
                            cell("Tree") + "," + cell("Glass") + "," + cell("Stone") + "]}]}");
    eng::Object* content = ui->FindChild("Content");
    Step(2);
    EXPECT_FALSE(content->activeSelf()) << "shown during the run";
    // One wood makes the first piece affordable. With nothing to place, the start would lose at
    // once.
    Give(T::Tree, 1);
    h->StartBuilding();
    Step(1);
    ASSERT_TRUE(content->activeSelf());
    EXPECT_TRUE(content->FindChild("Tree")->activeSelf());
    EXPECT_FALSE(content->FindChild("Glass")->activeSelf());
    // Two shown cells at a spacing of 100 lie at -50 and 50. Glass stands between them in the list
    // but takes no place; counting it would put them at -100 and 100.
    EXPECT_EQ(content->FindChild("Tree")->GetComponent<eng::RectTransform>()->anchoredPosition->x, -50);
    EXPECT_EQ(content->FindChild("Stone")->GetComponent<eng::RectTransform>()->anchoredPosition->x, 50);
}

}  // namespace
