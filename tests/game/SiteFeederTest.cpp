// The feeder between the runs' economy and the site: the stock it gives, the charge after a site
// save, and the record put right after a quit between the site file and the record.
#include "SiteFixture.h"
#include "game/construction/ResourcePrice.h"
#include "game/construction/SiteFeeder.h"
#include "game/construction/saving/SaveWrapper.h"
#include "game/construction/saving/SavingSystem.h"
#include "game/saves/SaveFile.h"
#include "game/saves/SiteSaveFile.h"

namespace sitetest {
namespace {

using BaseAssets::BA;

// Fixture for a site, its feeder and a saver working together. The identifiers and the file name
// stay the same from one opening to the next, so a second OpenSite in a test meets what the first
// one saved.
class FeederTest : public SiteTest {
protected:
    void SetUp() override {
        SiteTest::SetUp();
        // The saver loads feed.sav on creation, so a file left by an earlier test would put pieces
        // into the new site.
        std::filesystem::remove(eng::DataFolder::Path() / "feed.sav");
        auto prices = std::make_shared<Pellwick::ResourcePrice>();
        prices->_priceTags = {{ResourceType::Paint, 10}};
        eng::Assets::Put<Pellwick::ResourcePrice>("TestPrices", prices);
    }
    // The record on the disk, as the hub will load it.
    void Record(float money, float bricks, std::int32_t stamp = -1) {
        // The record is replaced as a whole, so no charge stamp survives from an earlier call. A
        // negative stamp leaves the key out, while 0 is written as a real stamp.
        BA::SaveData = BaseAssets::SaveData{};
        BA::SaveData.gameValues[Value::Type::Money] = {Value::Type::Money, money, 0, 0};
        BA::SaveData.gameValues[Value::Type::Brick] = {Value::Type::Brick, bricks, 0, 0};
        if (stamp >= 0) BA::SaveData.upgradeData[SiteFeeder::ChargeKey] = stamp;
        BA::Save();
    }
    // Reads the file again instead of BA::SaveData, so a change that stayed in memory does not
    // pass for a written one.
    static BaseAssets::SaveData OnDisk() { return BaseAssets::SaveFile::Load(BaseAssets::Defines::saveFolder()).data; }
    // The value must be in the record, as the result of Find is dereferenced unchecked. Record
    // puts in Money and Brick.
    static float Current(const BaseAssets::SaveData& s, Value::Type t) { return s.gameValues.Find(t)->current; }
    // A site of 5 bricks and 3 paint with its feeder, saving to feed.sav.
    void OpenSite() {
        BuildSite({{{{"Brick", 5}, {"Paint", 3}}}}, -1, 0, "",
                  R"(,{"type":"Ardenvale.Saving.SaveableEntity","fields":{"uniqueIdentifier":"site"}})");
        Build(R"({"name":"Feeder","components":[{"type":"SiteFeeder","fields":{"_resourcePrice":"TestPrices"}},
            {"type":"Ardenvale.Saving.SaveableEntity","fields":{"uniqueIdentifier":"feeder"}}]})");
        // Built after the site and the feeder: it loads as it is created, and both must exist by
        // then to get their state back.
        Build(R"({"name":"Saving","components":[{"type":"Saving.SaveWrapper","fields":{"saveFile":"feed"}}]})");
        StartUp();
    }
    // Closes without saving. The frame lets the destroyed objects go before OpenSite builds others
    // with the same names and identifiers.
    void CloseSite() {
        for (const char* n : {"Site", "Feeder", "Saving"}) eng::Destroy(engine.Find(n));
        Frame();
    }
    void SaveSite() { Saving::SaveWrapper::Instance()->Save(); }
};

// Both limits show here. Of 40 bricks the 5 in the plan are stocked, and for the 3 paint in the
// plan 25 money at 10 each pays for 2.
TEST_F(FeederTest, TheStockIsWhatTheRecordPaysForUpToWhatIsLeftToBuild) {
    Record(25, 40);
    OpenSite();
    EXPECT_EQ(StockOf(ResourceType::Brick), 5) << "no more than the building needs";
    EXPECT_EQ(StockOf(ResourceType::Paint), 2) << "25 money buys two paint at 10";
    EXPECT_EQ(StockOf(ResourceType::Wood), 0);
    EXPECT_EQ(Current(BA::SaveData, Value::Type::Brick), 40) << "nothing leaves the economy on opening";
}

TEST_F(FeederTest, ASiteSaveChargesThePlacedPiecesOnceAndStampsTheRecord) {
    Record(100, 40);
    OpenSite();
    // One piece goes in per frame, so four frames place four of the five bricks and the save takes
    // 40 down to 36.
    HoldAndCount(4);
    Release();
    Frame();
    SaveSite();
    BaseAssets::SaveData disk = OnDisk();
    EXPECT_EQ(Current(disk, Value::Type::Brick), 36);
    EXPECT_EQ(*disk.upgradeData.Find(SiteFeeder::ChargeKey), 1);
    // The stamp still moves from 1 to 2 although no brick is charged, because it counts site saves
    // and not charges.
    SaveSite();  // nothing new placed: nothing more charged
    disk = OnDisk();
    EXPECT_EQ(Current(disk, Value::Type::Brick), 36);
    EXPECT_EQ(*disk.upgradeData.Find(SiteFeeder::ChargeKey), 2);
    HoldAndCount(6);  // the fifth brick, then three paint
    SaveSite();
    disk = OnDisk();
    EXPECT_EQ(Current(disk, Value::Type::Brick), 35);
    // Three paint at 10 each take 100 money down to 70. Only four pieces were left, so the last
    // two of the six frames place nothing.
    EXPECT_EQ(Current(disk, Value::Type::Money), 70);
}

TEST_F(FeederTest, AReopenedSiteStocksOnlyWhatIsStillToBuild) {
    Record(0, 40);
    OpenSite();
    HoldAndCount(3);
    Release();
    Frame();
    SaveSite();
    CloseSite();
    OpenSite();
    // The count of 3 comes from the site file, and the stock is worked out from the remainder, 5 -
    // 3 = 2. The bricks stay at 40 - 3 = 37, so opening again does not charge the restored pieces
    // a second time.
    EXPECT_EQ(Site()._startResourceCount, 3);
    EXPECT_EQ(StockOf(ResourceType::Brick), 2);
    EXPECT_EQ(Current(BA::SaveData, Value::Type::Brick), 37);
}

// What the record looks like when the site opens, against the site file's charge of 2 bricks
// under save number 3.
TEST_F(FeederTest, OpeningPutsTheRecordRightAfterAQuitBetweenTheTwoWrites) {
    struct Case {
        const char* name;
        std::int32_t stamp;
        float bricksAfter;
    };
    const Case cases[] = {
        {"charged already", 3, 10},
        {"quit before the record was written", 2, 8},
        {"a record that does not follow the site (deleted, replaced)", 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ardenvale::Saving::SiteState file;
        Ardenvale::Saving::EntityState feeder;
        TextCounts state;
        state.Add("sequence", 3);
        state.Add("recordSequence", 2);
        state.Add("Brick", 2);
        feeder["SiteFeeder"] = state;
        file["feeder"] = feeder;
        Ardenvale::Saving::SiteSaveFile::Save(eng::DataFolder::Path(), "feed", file);
        Record(0, 10, c.stamp);
        OpenSite();
        EXPECT_EQ(Current(OnDisk(), Value::Type::Brick), c.bricksAfter);
        EXPECT_EQ(*OnDisk().upgradeData.Find(SiteFeeder::ChargeKey), 3);
        CloseSite();
    }
}

// A stop between the two writes of a site save, after whatever became of the site file: the pieces
// of that save are charged exactly once, on the next opening.
TEST_F(FeederTest, AStopBetweenTheTwoWritesIsChargedOnceWhateverBecameOfTheSiteFile) {
    struct Case {
        const char* name;
        std::int32_t stamp;   // the record's number of the last site save charged
        const char* siteFile;  // nullptr: none, else the bytes left in feed.sav
    };
    const Case cases[] = {
        {"a first site save", -1, nullptr},
        {"a deleted site file, record at 2", 2, nullptr},
        {"a deleted site file, record at 1", 1, nullptr},
        {"a damaged site file kept aside, record at 2", 2, "not a site file"},
    };
    const auto sav = eng::DataFolder::Path() / "feed.sav";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(sav);
        if (c.siteFile) gametest::WriteFile(sav, c.siteFile);
        Record(100, 40, c.stamp);
        const std::string recordBefore = gametest::ReadFile(BaseAssets::Defines::savePath());
        OpenSite();
        HoldAndCount(4);
        Release();
        Frame();
        SaveSite();
        // The game stopped after the site file was written and before the record was.
        gametest::WriteFile(BaseAssets::Defines::savePath(), recordBefore);
        CloseSite();
        for (int opening = 0; opening < 2; ++opening) {
            BA::Load();  // the next start of the game
            OpenSite();
            EXPECT_EQ(Site()._startResourceCount, 4);
            EXPECT_EQ(Current(OnDisk(), Value::Type::Brick), 36) << "opening " << opening;
            CloseSite();
        }
    }
}

// Site saves whose record could not be written, then a stop: the record on the disk still carries
// the old number, and every piece since is charged when the site opens again.
TEST_F(FeederTest, PiecesOfSiteSavesWhoseRecordCouldNotBeWrittenAreChargedOnce) {
    // save.data links into a folder that goes away while the site is open, so that only the
    // record's writes fail.
    namespace fs = std::filesystem;
    const fs::path folder = BaseAssets::Defines::saveFolder();
    fs::create_directories(folder / "rec");
    fs::remove(BaseAssets::Defines::savePath());
    fs::create_symlink("rec/save.data", BaseAssets::Defines::savePath());
    Record(0, 40, 5);
    OpenSite();
    fs::rename(folder / "rec", folder / "rec.away");
    for (int save = 0; save < 2; ++save) {
        HoldAndCount(2);
        Release();
        Frame();
        SaveSite();
    }
    fs::rename(folder / "rec.away", folder / "rec");
    EXPECT_EQ(*OnDisk().upgradeData.Find(SiteFeeder::ChargeKey), 5) << "no record was written";
    CloseSite();
    for (int opening = 0; opening < 2; ++opening) {
        BA::Load();
        OpenSite();
        EXPECT_EQ(Site()._startResourceCount, 4);
        EXPECT_EQ(Current(OnDisk(), Value::Type::Brick), 36) << "opening " << opening;
        CloseSite();
    }
    fs::remove(BaseAssets::Defines::savePath());
    fs::remove_all(folder / "rec");
}

TEST_F(FeederTest, AQuitBeforeTheSiteSaveLosesThePiecesAndChargesNothing) {
    Record(0, 40);
    OpenSite();
    // Five frames place all five bricks, yet both files stay as they were, so the second opening
    // starts from 0 placed with 5 in stock.
    HoldAndCount(5);
    Release();
    Frame();
    CloseSite();  // no save
    EXPECT_EQ(Current(OnDisk(), Value::Type::Brick), 40);
    OpenSite();
    EXPECT_EQ(Site()._startResourceCount, 0);
    EXPECT_EQ(StockOf(ResourceType::Brick), 5);
}

}  // namespace
}  // namespace sitetest
