// The value store's counters, their saving and the short text form.
#include <array>
#include <string>
#include <utility>

#include "game/saves/SaveFile.h"
#include "game/values/EarnedText.h"
#include "game/values/ShortForm.h"
#include "game/values/ValueManager.h"
#include "tests/game/FrameFixture.h"

using BaseAssets::BA;
using gametest::FrameTest;

namespace {

// Spending is kept as a negative sum: after +5 and -3 the current value is 10 + 5 - 3 = 12, with
// earned 5 and spend -3.
TEST(ValueAdd, PositiveIsEarnedTheRestIsSpend) {
    Value v;
    v.data.current = 10;
    v.Add(0);
    EXPECT_EQ(v.data.current, 10);
    EXPECT_EQ(v.data.earned, 0);
    EXPECT_EQ(v.data.spend, 0);
    v.Add(5);
    v.Add(-3);
    EXPECT_EQ(v.data.current, 12);
    EXPECT_EQ(v.data.earned, 5);
    EXPECT_EQ(v.data.spend, -3);
    // Init takes over the stored balance of 40 but restarts earned and spend at 0, so these two
    // count from this point on. A null record resets the balance too.
    Value::Data stored{Value::Type::Money, 40, 100, -60};
    v.Init(&stored);
    EXPECT_EQ(v.data.current, 40);
    EXPECT_EQ(v.data.earned, 0);
    EXPECT_EQ(v.data.spend, 0);
    v.Init(nullptr);
    EXPECT_EQ(v.data.current, 0);
}

// Below 1000 the value is rounded up, so 12.2 gives 13 and -3.5 gives -3. Above that the tenth is
// cut off, not rounded: 1999 gives 1.9k. The suffix depends on the value before rounding, which is
// why 999.5 shows 1000 without a k and 99999.5 shows 100.0k, while 100000 itself already shows
// 0.1m.
TEST(ShortForm, Table) {
    struct Case {
        float x;
        const char* text;
    } cases[] = {{12.2f, "13"},    {999.5f, "1000"}, {999.4f, "1000"},  {-3.5f, "-3"},
                 {0, "0"},         {1000, "1.0k"},   {1999, "1.9k"},    {99999.5f, "100.0k"},
                 {100000, "0.1m"}, {250000, "0.2m"}, {1050000, "1.0m"}, {12345678, "12.3m"}};
    for (const auto& c : cases) EXPECT_EQ(ShortValueText(c.x), c.text) << c.x;
}

// The end panels' account: money always, then only the materials earned, in value-kind order.
TEST(EarnedLines, Table) {
    const std::pair<std::array<float, 6>, std::string> cases[] = {
        {{0, 0, 0, 0, 0, 0}, "EARNED  +0 COINS"},
        {{373, 88, 0, 0, 0, 30}, "EARNED  +373 COINS\n+88 WOOD   +30 BRICK"},
        {{1500, 0, 2, 3.5f, 1, 0}, "EARNED  +1.5k COINS\n+2 STONE   +4 GLASS   +1 METAL"},
        {{9, 5, 4, 3, 2, 1}, "EARNED  +9 COINS\n+5 WOOD   +4 STONE   +3 GLASS\n+2 METAL   +1 BRICK"},
    };
    for (const auto& [earned, text] : cases) EXPECT_EQ(EarnedLines("EARNED", earned), text);
}

class ValueStoreTest : public FrameTest {
protected:
    // The list holds two saved values and one unsaved, Stone; Glass and Brick are left out on
    // purpose for the lookups that must fail. A test that needs a stored record fills BA::SaveData
    // before calling this, because the counters take their start from it.
    ValueManager* Make() {
        Build(R"({"name": "Values", "components": [{"type": "ValueManager", "fields": {"ValueList": [
            {"data": {"type": "Money"}, "save": true},
            {"data": {"type": "Tree"}, "save": true},
            {"data": {"type": "Stone"}, "save": false}]}}]})");
        return ValueManager::Instance();
    }
};

TEST_F(ValueStoreTest, CountersStartFromTheRecord) {
    BA::SaveData.gameValues[Value::Type::Money] = Value::Data{Value::Type::Money, 250, 300, -50};
    BA::SaveData.gameValues[Value::Type::Stone] = Value::Data{Value::Type::Stone, 7, 7, 0};
    ValueManager* m = Make();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetCurrent(Value::Type::Money), 250);
    // The record holds 300 earned, yet the new store starts at 0; the balance alone is carried
    // over.
    EXPECT_EQ(m->GetData(Value::Type::Money)->earned, 0);
    EXPECT_EQ(m->GetCurrent(Value::Type::Tree), 0);
    EXPECT_EQ(m->GetCurrent(Value::Type::Stone), 7);  // not saved, but read when stored
    // A type missing from the list gives -1 as a number and null as a pointer. Tree, listed but
    // without a record, gives a plain 0, so the two cases can be told apart.
    EXPECT_EQ(m->GetCurrent(Value::Type::Glass), -1);
    EXPECT_EQ(m->GetValue(Value::Type::Glass), nullptr);
    EXPECT_EQ(m->GetData(Value::Type::Brick), nullptr);
    EXPECT_EQ(BaseAssets::Economy::Current(), m);
}

TEST_F(ValueStoreTest, ChangesNotifyAndOnlyMarkedValuesAreSaved) {
    BA::SaveData.gameValues[Value::Type::Stone] = Value::Data{Value::Type::Stone, 7, 7, 0};
    ValueManager* m = Make();
    int updates = 0;
    m->OnUpdated.Add([&] { ++updates; });
    m->UpdateValue(Value::Type::Money, 120);
    m->UpdateValue(Value::Type::Stone, 5);
    // The overload taking the Value itself must notify as well, or the count below would stop at
    // 2.
    m->UpdateValue(*m->GetValue(Value::Type::Tree), 3);
    EXPECT_EQ(updates, 3);
    // Ending the run brings the marked counters into the record. Stone stands at 7 + 5 = 12 in the
    // store while its record keeps 7.
    BA::onEnd.Invoke();
    EXPECT_EQ(BA::SaveData.gameValues.Find(Value::Type::Money)->current, 120);
    EXPECT_EQ(BA::SaveData.gameValues.Find(Value::Type::Money)->earned, 120);
    EXPECT_EQ(BA::SaveData.gameValues.Find(Value::Type::Tree)->current, 3);
    EXPECT_EQ(BA::SaveData.gameValues.Find(Value::Type::Stone)->current, 7);  // left as stored
}

TEST_F(ValueStoreTest, EarningsAfterTheEndReachEverySaveAndTheNextScene) {
    ValueManager* m = Make();
    m->UpdateValue(Value::Type::Money, 100);
    BA::onEnd.Invoke();                          // the run ends: the record now follows the store's counters
    m->UpdateValue(Value::Type::Money, 50);      // an icon landing after the end
    m->GetData(Value::Type::Tree)->current = 9;  // or a change made in place
    BA::Save();
    // Reading the file back, not BA::SaveData, shows that the late changes reached the disk: 100 +
    // 50 = 150 for Money. Tree was changed without UpdateValue and must still be picked up.
    const auto saved = BaseAssets::SaveFile::Load(BaseAssets::Defines::saveFolder()).data;
    ASSERT_NE(saved.gameValues.Find(Value::Type::Money), nullptr);
    EXPECT_EQ(saved.gameValues.Find(Value::Type::Money)->current, 150);
    EXPECT_EQ(saved.gameValues.Find(Value::Type::Tree)->current, 9);
    EXPECT_EQ(saved.gameValues.Find(Value::Type::Stone), nullptr);  // not marked for saving
    // A reload without a save: the next scene's store starts from what the last one had.
    m->UpdateValue(Value::Type::Money, 25);
    // The 25 was added after the last save, so the new store can reach 150 + 25 = 175 only through
    // the record in memory.
    eng::Destroy(&m->object());
    engine.Step(0.02f);
    EXPECT_EQ(Make()->GetCurrent(Value::Type::Money), 175);
}

// Closing the game on the end panel keeps what landed after the end's save.
TEST_F(ValueStoreTest, AnEarningLandingAfterTheEndIsWrittenAtOnce) {
    ValueManager* m = Make();
    m->UpdateValue(Value::Type::Money, 100);
    BA::onEnd.Invoke();
    BA::Save();
    m->UpdateValue(Value::Type::Money, 1);  // the last icon lands; no save follows
    const auto saved = BaseAssets::SaveFile::Load(BaseAssets::Defines::saveFolder()).data;
    ASSERT_NE(saved.gameValues.Find(Value::Type::Money), nullptr);
    EXPECT_EQ(saved.gameValues.Find(Value::Type::Money)->current, 101);
    const std::uint32_t saves = BA::recordSaves;
    m->UpdateValue(Value::Type::Stone, 4);  // not a saved value: no write
    EXPECT_EQ(BA::recordSaves, saves);
}

TEST_F(ValueStoreTest, BeforeTheEndAndAfterARecordIsLoadedTheRecordIsLeftAlone) {
    BA::SaveData.gameValues[Value::Type::Money] = Value::Data{Value::Type::Money, 40, 0, 0};
    ValueManager* m = Make();
    m->UpdateValue(Value::Type::Money, 10);
    // The store holds 50 here and the record 40; before onEnd a save must not mix in the
    // unfinished run.
    BA::Save();  // mid-run: the record still holds what the last run ended with
    EXPECT_EQ(BA::SaveData.gameValues.Find(Value::Type::Money)->current, 40);
    BA::onEnd.Invoke();
    // With the file from the save above still in place, Load would bring the old values back
    // instead of an empty record.
    std::filesystem::remove(BaseAssets::Defines::savePath());
    BA::Load();  // DeleteSave: a fresh record that refers to nothing
    // onEnd had tied the record to this store. Loading must cut that tie, or the next Save would
    // put Money into the fresh record again.
    m->UpdateValue(Value::Type::Money, 10);
    BA::Save();
    EXPECT_TRUE(BA::SaveData.gameValues.empty());
}

TEST_F(ValueStoreTest, ANewStoreDropsTheListenersOfTheLastOne) {
    ValueManager* first = Make();
    int updates = 0;
    first->OnUpdated.Add([&] { ++updates; });
    eng::Destroy(&first->object());
    engine.Step(0.02f);
    ValueManager* second = Make();
    // The lambda was added through the first store. Were it still registered, this one change
    // would raise updates to 1.
    second->UpdateValue(Value::Type::Money, 1);
    EXPECT_EQ(updates, 0);
}

}  // namespace
