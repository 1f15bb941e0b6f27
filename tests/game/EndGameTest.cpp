// The end-game field: the block grid on the end section and its values, blocks under strikes,
// the house placed from the lists, the completion's progress, and the house-driven scene choice.
#include <algorithm>
#include <string>
#include <vector>

#include "EndGameFixture.h"
#include "engine/ui/Text.h"
#include "game/common/ScaleAnimation.h"
#include "game/endgame/Block.h"
#include "game/endgame/BoxFormation.h"
#include "game/endgame/EndGame.h"
#include "game/frame/HouseScenes.h"
#include "game/frame/PanelManager.h"
#include "game/runner/RoadObject.h"
#include "game/saves/SaveFile.h"

using BaseAssets::BA;
using eng::Vec3;
using gametest::EndGameTest;
using T = Value::Type;

namespace {

// The block starts inactive, so a test has to switch on the copies it makes itself. Ids 2, 3 and 4
// tie the three references to the children below. The pop curve returns to scale 1 at 0.4, while
// the shrink curve ends at 0 at 0.3.
const char* kBlock = R"({"name": "Block", "active": false, "components": [
    {"type": "Block", "fields": {"textMesh": {"ref": 2}, "popUp": {"ref": 3}, "scaleDown": {"ref": 4}}},
    {"type": "BoxCollider"}],
  "children": [{"name": "Label", "components": [{"type": "Text", "id": 2}]},
               {"name": "Pop", "components": [{"type": "ScaleAnimation", "id": 3,
                                               "fields": {"scaleCurve": [[0, 1], [0.2, 1.2], [0.4, 1]]}}]},
               {"name": "Shrink", "components": [{"type": "ScaleAnimation", "id": 4,
                                                  "fields": {"scaleCurve": [[0, 1], [0.3, 0]]}}]}]})";

// Builds the field in code rather than from content, so each case can choose its own width,
// density and section length.
class FieldTest : public EndGameTest {
protected:
    // An end section of the given length at z = 100 and the director with the field's settings.
    EndGame* MakeField(int width, eng::Vec2 density, Vec3 offset, float length, int increase = 5) {
        // The section stands away from the origin, so the tests compare local positions, which do
        // not depend on the 100.
        eng::Object* road = Make("EndSection", {0, 0, 100});
        auto* ro = road->AddComponent<RoadObject>();
        ro->type = RoadData::Type::EndGame;
        ro->length = length;
        Make("GameSection")->AddComponent<RoadObject>()->length = 50;  // the other kind is left alone
        auto* block = Build(kBlock);
        auto* end = Make("EndGame")->AddComponent<EndGame>();
        // The settings are written after AddComponent, so the grid can only be right if the
        // director reads them during the steps below and not while it is being added.
        end->endGameItem = block->GetComponent<Block>();
        end->_width = width;
        end->_density = density;
        end->_offset = offset;
        end->_blockHealthIncrease = increase;
        Step(2);
        return end;
    }
    std::vector<Block*> Blocks(const EndGame* end) const {
        // The blocks are looked up under the section and not under the director. Callers rely on
        // the order of this list: index i stands for row i / columns and column i % columns.
        return end->Part->object().GetComponentsInChildren<Block>();
    }
};

// The row count is the section length less the z offset, truncated, times the z density: 10.5 - 2
// = 8.5 gives 8 rows at density 1. Columns number width times x density and are centred on 0, so
// width 3 at density 2 makes 6 columns, 0.5 apart, from -1.25 to 1.25.
TEST_F(FieldTest, TheGridFillsTheEndSectionRowByRowAndValuesRiseEveryThreeBlocks) {
    struct Case {
        int width;
        eng::Vec2 density;
        float length;
        std::vector<float> columns;  // x of each column
        int rows;
    };
    const Case cases[] = {
        {3, {1, 1}, 10.5f, {-1, 0, 1}, 8},
        {4, {1, 1}, 10.5f, {-1.5f, -0.5f, 0.5f, 1.5f}, 8},
        {3, {2, 1}, 10.5f, {-1.25f, -0.75f, -0.25f, 0.25f, 0.75f, 1.25f}, 8},
        {3, {1, 2}, 4.9f, {-1, 0, 1}, 4},  // (4.9 - 2) truncated is 2 units, two rows a unit
        {2, {1, 1}, 1.5f, {}, 0},          // the section ends before the rows begin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width) + " length " + std::to_string(c.length));
        EndGame* end = MakeField(c.width, c.density, {0, 0.5f, 2}, c.length);
        // Stops here if no section was found, since Part is dereferenced from the next line on.
        ASSERT_TRUE(end->Part);
        EXPECT_EQ(end->Part->object().name, "EndSection");
        const auto blocks = Blocks(end);
        ASSERT_EQ(blocks.size(), c.columns.size() * size_t(c.rows));
        for (size_t i = 0; i < blocks.size(); ++i) {
            const size_t row = i / c.columns.size(), col = i % c.columns.size();
            const Vec3 p = blocks[i]->transform().localPosition();
            EXPECT_FLOAT_EQ(p.x, c.columns[col]) << "block " << i;
            EXPECT_FLOAT_EQ(p.y, 0.5f);
            EXPECT_FLOAT_EQ(p.z, 2 + float(row) / c.density.y) << "block " << i;
            // The step counts blocks over the whole grid, not per row: indices 0 to 2 hold 5, 3 to
            // 5 hold 10. Only when the column count is a multiple of 3 do the steps line up with
            // the rows.
            EXPECT_EQ(blocks[i]->value, 5 * (int(i) / 3 + 1)) << "block " << i;
            EXPECT_EQ(blocks[i]->baseValue, blocks[i]->value);
            EXPECT_EQ(blocks[i]->textMesh->text, std::to_string(blocks[i]->value));
            EXPECT_TRUE(blocks[i]->object().activeInHierarchy());
        }
        if (c.width == 4) {
            EXPECT_EQ(blocks[3]->value, 10) << "the fourth block of row 0 starts the second step";
        }
        // The section and the director go before the next case, and the loop below takes the other
        // road objects, so that the next director cannot pick up an old section. The step lets the
        // destruction take effect.
        for (eng::Object* o : {&end->object(), &end->Part->object()}) engine.Destroy(o);
        for (RoadObject* r : engine.FindObjectsOfType<RoadObject>()) engine.Destroy(&r->object());
        Step(1);
    }
}

// Width 3 at density 2 and length 4 at density 1.5 both come to 6, hence 36 points. The two orders
// must differ in sequence but not in content.
TEST_F(FieldTest, ColumnOrderGivesTheSamePoints) {
    auto* f = Make("F")->AddComponent<BoxFormation>();
    f->SetValues(3, 4, {2, 1.5f}, {1, 0, 3});
    auto rows = f->EvaluatePoints(true);
    auto cols = f->EvaluatePoints(false);
    EXPECT_EQ(f->_width, 6);
    EXPECT_EQ(f->_length, 6);
    ASSERT_EQ(rows.size(), 36u);
    EXPECT_FLOAT_EQ(cols[1].z - cols[0].z, 1 / 1.5f);  // down a column first
    EXPECT_FLOAT_EQ(rows[1].x - rows[0].x, 0.5f);      // across a row first
    // Sorting by x and then z removes the difference in order. The key leaves out y because the
    // points form a flat grid.
    auto key = [](const Vec3& a, const Vec3& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; };
    std::sort(rows.begin(), rows.end(), key);
    std::sort(cols.begin(), cols.end(), key);
    EXPECT_EQ(rows, cols);
}

// Damage loses its fraction before it is taken off: 7.9 counts as 7, so 5 - 7 puts -2 on the label
// while the stored value stops at 0. 2.99 counts as 2 and leaves 3.
TEST_F(FieldTest, BlocksCountDownByTheTruncatedDamageAndPayTheirStartingNumberOnce) {
    struct Case {
        int value;
        float damage;
        std::string label;
        int after;
        bool breaks;
    };
    const Case cases[] = {
        {5, 7.9f, "-2", 0, true},  // the label shows the overshoot of the breaking strike
        {5, 5, "0", 0, true},
        {5, 2.99f, "3", 3, false},
        {5, 0.5f, "5", 5, false},  // less than 1 takes nothing off but still pops
    };
    auto* proto = Build(kBlock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        eng::Object* o = eng::Instantiate(*proto);
        // The copy inherits the prototype's inactive state. It is switched on and stepped once
        // before Init, so it is awake when the strike comes.
        o->SetActive(true);
        auto* b = o->GetComponent<Block>();
        Step(1);
        b->Init(c.value);
        // Money carries over from one case to the next, so each case measures against the balance
        // just before its own strike.
        const float money = Current(T::Money);
        b->OnHit(c.damage);
        EXPECT_EQ(b->textMesh->text, c.label);
        EXPECT_EQ(b->value, c.after);
        // Exactly one of the two animations runs after a strike: the shrink if it broke the block,
        // the pop otherwise.
        EXPECT_EQ(b->scaleDown->animating, c.breaks);
        EXPECT_EQ(b->popUp->animating, !c.breaks);
        EXPECT_EQ(Current(T::Money), money + (c.breaks ? float(c.value) : 0.0f));
        // Whatever it takes to break it, a block pays its starting number once: a broken block that
        // is still shrinking ignores later strikes.
        b->OnHit(9);
        // For a block that survived the first strike, the earlier 9 breaks it and this one must
        // add nothing. The payment is the starting 5, not the 3 that was left.
        b->OnHit(9);
        EXPECT_EQ(Current(T::Money), money + float(c.value));
        b->OnHit(0, {1, 2, 3});  // the positioned form does nothing
        EXPECT_EQ(b->value, 0);
    }
}

// ---- the house lists and the completion -----------------------------------------------------------

class HouseListTest : public EndGameTest {
protected:
    // House i gets the level array (i + 2, 1), so the first entries are 2, 3 and 4 and the loop
    // house has 5. With distinct first entries, a scene number tells which house it came from.
    void SetUp() override {
        EndGameTest::SetUp();
        for (int i = 0; i < 3; ++i)
            gametest::PutTemplate("Test/House" + std::to_string(i),
                                  R"({"name": "House)" + std::to_string(i) +
                                      R"(", "components": [{"type": "House", "fields": {"levelArray": [)" +
                                      std::to_string(i + 2) + R"(, 1]}}],
                                      "children": [{"name": "G", "components": [{"type": "HousePieceParent"}],
                                        "children": [{"name": "P", "components": [{"type": "HousePiece"}]}]}]})");
        gametest::PutTemplate("Test/Loop", R"({"name": "Loop", "components": [{"type": "House",
                                 "fields": {"levelArray": [5]}}]})");
    }
    // Callers set the save record first and step afterwards, because the house is chosen from the
    // record when the director sets itself up.
    EndGame* MakeDirector() {
        return Build(R"({"name": "EndGame", "components": [{"type": "EndGame", "fields": {
                   "houses": ["Test/House0", "Test/House1", "Test/House2"], "loopHouses": ["Test/Loop"],
                   "housePosition": [0, 0, 12]}}]})")
            ->GetComponent<EndGame>();
    }
};

TEST_F(HouseListTest, TheHouseOfTheRecordIsPlacedUnderTheDirector) {
    struct Case {
        int houseIndex;
        bool loop;
        std::string expect;
    };
    // An index outside the list wraps round it: 4 in a list of 3 gives 1, and -1 gives 2. With the
    // loop flag set the one-entry loop list is used, where 7 wraps to 0.
    const Case cases[] = {
        {0, false, "House0"}, {2, false, "House2"}, {4, false, "House1"}, {-1, false, "House2"}, {7, true, "Loop"}};
    for (const Case& c : cases) {
        BA::SaveData.houseIndex = c.houseIndex;
        BA::SaveData.firstLoopCompleted = c.loop;
        EndGame* end = MakeDirector();
        Step(2);
        ASSERT_TRUE(end->house) << c.houseIndex;
        EXPECT_EQ(end->house->object().name, c.expect) << c.houseIndex;
        EXPECT_EQ(end->house->object().parent(), &end->object());
        EXPECT_EQ(end->house->transform().localPosition(), (Vec3{0, 0, 12}));
        engine.Destroy(&end->object());
        Step(1);
    }
}

TEST_F(HouseListTest, CompletingAHouseAdvancesTheRecordIntoTheLoopList) {
    struct Case {
        int houseIndex;
        bool loop;
        int expectIndex;
        bool expectLoop;
    };
    // The 3 passed below is the length of the first list. Index 2 moves to 3, which is past the
    // end, so it returns to 0 and sets the loop flag; an oversized 5 ends the same way. Once the
    // flag is set, 0 stays 0 instead of moving to 1.
    const Case cases[] = {{0, false, 1, false}, {2, false, 0, true}, {0, true, 0, true}, {5, false, 0, true}};
    for (const Case& c : cases) {
        BaseAssets::SaveData save;
        save.houseIndex = c.houseIndex;
        save.firstLoopCompleted = c.loop;
        // The counter and both build records start filled, so the checks below show that they are
        // reset and were not merely empty already.
        save.houseRepeatCounter = 4;
        save.houseBuildData[3] = true;
        save.houseBuildDataSequential[0] = 2;
        AdvanceHouseProgress(save, 3);
        EXPECT_EQ(save.houseIndex, c.expectIndex) << c.houseIndex;
        EXPECT_EQ(save.firstLoopCompleted, c.expectLoop) << c.houseIndex;
        EXPECT_EQ(save.houseRepeatCounter, 0);
        EXPECT_TRUE(save.houseBuildData.empty());
        EXPECT_TRUE(save.houseBuildDataSequential.empty());
    }
    // Through the director: the third first-pass house completes, the next level builds the loop's.
    BA::gameStatus = BA::GameStatus::Playing;
    BA::SaveData.houseIndex = 2;
    EndGame* end = MakeDirector();
    Step(2);
    end->CompleteHouse();
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Win);
    EXPECT_EQ(BA::SaveData.houseIndex, 0);
    EXPECT_TRUE(BA::SaveData.firstLoopCompleted);
    // Reads the save back from disk, because the record in memory would look right even if it had
    // been written before the house was advanced.
    const auto saved = BaseAssets::SaveFile::Load(BaseAssets::Defines::saveFolder()).data;
    EXPECT_TRUE(saved.firstLoopCompleted) << "the end-of-run save missed the completion";
    // The old director and its house go first, so the new one is set up alone from the advanced
    // record.
    engine.Destroy(&end->object());
    Step(1);
    end = MakeDirector();
    Step(2);
    EXPECT_EQ(end->house->object().name, "Loop");
}

TEST_F(HouseListTest, AnEmptyListIsAContentErrorAndNoCrash) {
    // In content: refused at load, naming the list.
    try {
        // The houses list is left out while loopHouses is filled, so the error has to name the
        // right one of the two.
        Build(R"({"name": "EndGame", "components": [{"type": "EndGame", "fields": {"loopHouses": ["Test/Loop"]}}]})");
        ADD_FAILURE() << "an empty house list was accepted";
    } catch (const eng::ContentError& e) {
        EXPECT_EQ(e.file, "test");
        // The place reads object, component, field; the object and its component are both called
        // EndGame here, hence the repeat.
        EXPECT_EQ(e.place, "EndGame/EndGame/houses");
    }
    // Made in code (no load to refuse it): no house, said once, and no crash.
    auto* end = Make("EndGame")->AddComponent<EndGame>();
    Step(2);
    EXPECT_FALSE(end->house);
    bool named = false;
    for (const auto& e : eng::Log::Entries()) named |= e.text.find("houses list is empty") != std::string::npos;
    EXPECT_TRUE(named);
    BaseAssets::HouseSceneFacts facts;
    std::string error;
    // With no house there are no facts to choose a scene from, so the call returns false and
    // explains itself in the error text.
    EXPECT_FALSE(end->HouseScenes(facts, error));
    EXPECT_FALSE(error.empty());
}

// ---- the house-driven scene choice ---------------------------------------------------------------

TEST(HouseSceneChoice, LossesWalkTheLevelArrayAndACompletionTakesTheNextHousesFirstScene) {
    // percent is the built share of the house, where 1 means complete. Below that the counter
    // picks from levelArray, wrapping at 3: counter 3 gives entry 0 and -1 gives entry 2.
    struct Case {
        const char* what;
        int counter;
        int houseIndex;
        bool loop;
        float percent;
        int expect;
    };
    const Case cases[] = {
        {"incomplete, counter 0", 0, 0, false, 0.5f, 3},
        {"incomplete, counter 1", 1, 0, false, 0.5f, 5},
        {"incomplete, counter 2", 2, 0, false, 0.5f, 7},
        {"incomplete, counter 3 wraps", 3, 0, false, 0.5f, 3},
        {"incomplete, damaged negative counter", -1, 0, false, 0, 7},
        {"complete: next house's first scene whatever the counter", 2, 1, false, 1, 4},
        {"complete, index wraps", 0, 5, false, 1, 2},
        {"after the first pass the random scene stays", 1, 0, true, 0.5f, 9},
    };
    BaseAssets::HouseSceneFacts facts;
    facts.levelArray = {3, 5, 7};
    // A completed house reads this table at houseIndex as it stands, without adding one: 1 picks
    // {4, 1} and so scene 4, and 5 wraps to 2 and so scene 2.
    facts.housesLevels = {{3, 5, 7}, {4, 1}, {2}};
    for (const Case& c : cases) {
        BaseAssets::SaveData save;
        save.houseRepeatCounter = c.counter;
        save.houseIndex = c.houseIndex;
        save.firstLoopCompleted = c.loop;
        facts.buildPercent = c.percent;
        std::string error;
        // The 9 stands for the random scene already drawn, which is returned only when the loop
        // flag is set.
        EXPECT_EQ(BaseAssets::ChooseHouseScene(save, facts, 9, error), c.expect) << c.what;
        EXPECT_TRUE(error.empty()) << c.what;
    }
    // Empty lists are named, not divided by.
    BaseAssets::SaveData save;
    std::string error;
    // buildPercent is still 0.5 from the last case, so this goes through levelArray. Setting it to
    // 1 afterwards leads to the other list, and both report -1 when empty.
    facts.levelArray.clear();
    EXPECT_EQ(BaseAssets::ChooseHouseScene(save, facts, 9, error), -1);
    EXPECT_NE(error.find("levelArray"), std::string::npos);
    facts.buildPercent = 1;
    facts.housesLevels.clear();
    EXPECT_EQ(BaseAssets::ChooseHouseScene(save, facts, 9, error), -1);
    // The % operator keeps the sign of the dividend, so -4 % 3 is -1 and needs 3 added to become a
    // valid index.
    EXPECT_EQ(BaseAssets::WrapIndex(-4, 3), 2);
    EXPECT_EQ(BaseAssets::WrapIndex(6, 3), 0);
}

TEST_F(HouseListTest, TheChosenSceneIsInTheFileBeforeTheFadeStarts) {
    // The chosen number is a position in this list, with "Loading" at 0, so scene 1 is "L1".
    engine.SetBuildList({"Loading", "L1", "L2", "L3", "L4", "L5"});
    auto* canvas = Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "PanelManager"}],
                            "children": [{"name": "Fade", "components": [{"type": "RectTransform"},
                              {"type": "Image"}, {"type": "FadeScript"}]}]})");
    auto* panels = canvas->GetComponent<BaseAssets::PanelManager>();
    BA::SaveData.houseIndex = 1;
    BA::SaveData.houseRepeatCounter = 1;
    MakeDirector();
    Step(2);
    BA::gameStatus = BA::GameStatus::Lose;
    panels->LoadSceneUsingHouseIndex();
    // House1's levelArray is (3, 1): the second entry after one loss.
    EXPECT_EQ(BA::SaveData.houseSceneIndex, 1);
    // The file is read right after the call, with no step between, so the choice must have been
    // written within the call itself.
    EXPECT_EQ(BaseAssets::SaveFile::Load(BaseAssets::Defines::saveFolder()).data.houseSceneIndex, 1);
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Load) << "the reload did not start";
}

}  // namespace
