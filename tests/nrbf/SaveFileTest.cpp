// The game's use of the files: load with the keep-aside of damaged files, atomic saves, plain names,
// and the JSON form of the tool.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <random>

#include "engine/nrbf/Format.h"
#include "game/saves/AtomicFile.h"
#include "game/saves/SaveFile.h"
#include "game/saves/SaveJson.h"
#include "game/saves/SiteSaveFile.h"

namespace fs = std::filesystem;
using Ardenvale::Saving::SiteSaveFile;
using BaseAssets::SaveFile;

namespace {

class SaveFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ll_nrbf_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    std::size_t files() const {
        return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    fs::path dir;
};

TEST_F(SaveFolder, NoFileGivesTheDefaults) {
    auto r = SaveFile::Load(dir);
    EXPECT_EQ(r.status, SaveFile::LoadStatus::Missing);
    EXPECT_EQ(r.data.level, 0);
    EXPECT_TRUE(r.data.sounds);
    EXPECT_TRUE(r.data.haptics);
    EXPECT_EQ(r.data.houseSceneIndex, 1);
    EXPECT_TRUE(r.data.upgradeData.empty() && r.data.gameValues.empty());
}

TEST_F(SaveFolder, SavedRecordLoadsBackAndSavingTwiceWritesTheSameFile) {
    BaseAssets::SaveData s;
    s.level = 5;
    s.gameValues.Add(Value::Type::Tree, {Value::Type::Tree, 3.5f, 1, -2});
    SaveFile::Save(dir, s);
    auto first = BaseAssets::ReadWholeFile(dir / "save.data");
    SaveFile::Save(dir, s);
    EXPECT_EQ(BaseAssets::ReadWholeFile(dir / "save.data"), first);
    auto r = SaveFile::Load(dir);
    EXPECT_EQ(r.status, SaveFile::LoadStatus::Loaded);
    EXPECT_EQ(r.data.level, 5);
    EXPECT_EQ(r.data.gameValues.Find(Value::Type::Tree)->spend, -2);
    EXPECT_EQ(files(), 1u) << "no temporary file may be left behind";
}

TEST_F(SaveFolder, DamagedFileIsKeptAsideAndTheDefaultsAreUsed) {
    put(dir / "save.data", "not a save file");
    put(dir / "save.data.bad", "older damage");
    auto r = SaveFile::Load(dir);
    EXPECT_EQ(r.status, SaveFile::LoadStatus::Damaged);
    EXPECT_NE(r.error.find("at byte 0"), std::string::npos) << r.error;
    EXPECT_EQ(r.data.houseSceneIndex, 1);
    EXPECT_FALSE(fs::exists(dir / "save.data"));
    std::ifstream bad(dir / "save.data.bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bad), {}), "not a save file");
    // The next save writes a fresh file and leaves the kept one alone.
    SaveFile::Save(dir, r.data);
    EXPECT_EQ(SaveFile::Load(dir).status, SaveFile::LoadStatus::Loaded);
    EXPECT_TRUE(fs::exists(dir / "save.data.bad"));
}

TEST_F(SaveFolder, FailedAtomicWriteLeavesTheOldFile) {
    SaveFile::Save(dir, BaseAssets::SaveData{});
    auto before = BaseAssets::ReadWholeFile(dir / "save.data");
    EXPECT_THROW(BaseAssets::WriteFileAtomically(dir / "missing" / "save.data", std::vector<std::uint8_t>{1, 2}),
                 std::system_error);
    // A folder in the way of the rename makes the write fail after the temporary file was written.
    fs::create_directories(dir / "blocked" / "x");
    EXPECT_THROW(BaseAssets::WriteFileAtomically(dir / "blocked", std::vector<std::uint8_t>{1}), std::system_error);
    EXPECT_EQ(BaseAssets::ReadWholeFile(dir / "save.data"), before);
    EXPECT_EQ(files(), 2u) << "save.data and blocked only, no temporary file";
}

TEST_F(SaveFolder, SiteFileNamesMustBePlain) {
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {{"gyfqyljmpvxgiqt", true},
                 {"site 2", true},
                 {".hidden", true},
                 {"a.b", true},
                 {"", false},
                 {".", false},
                 {"..", false},
                 {"../x", false},
                 {"a/b", false},
                 {"/etc/passwd", false},
                 {"a\\b", false},
                 {"x..y", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(SiteSaveFile::IsPlainName(c.name), c.plain) << c.name;
        EXPECT_EQ(SiteSaveFile::PathFromSaveFile(dir, c.name).has_value(), c.plain) << c.name;
    }
    EXPECT_EQ(*SiteSaveFile::PathFromSaveFile(dir, "gyfqyljmpvxgiqt"), dir / "gyfqyljmpvxgiqt.sav");
    EXPECT_THROW(SiteSaveFile::Save(dir, "../escape", {}), std::invalid_argument);
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.sav"));
}

TEST_F(SaveFolder, SiteFileMissingIsEmptyAndSavedIsLoaded) {
    EXPECT_TRUE(SiteSaveFile::Load(dir, "site").empty());
    Ardenvale::Saving::SiteState s;
    s.Add("lastSceneBuildIndex", 3);
    SiteSaveFile::Save(dir, "site", s);
    EXPECT_EQ(SiteSaveFile::Load(dir, "site"), s);
    put(dir / "broken.sav", "xx");
    EXPECT_THROW(SiteSaveFile::Load(dir, "broken"), eng::nrbf::FormatError);
}

TEST(SaveJson, FloatsUseTheShortestTextThatReadsBack) {
    struct Case {
        float f;
        const char* text;
    } cases[] = {{1234.5f, "1234.5"},
                 {-10, "-10"},
                 {0.1f, "0.1"},
                 {0, "0"},
                 {-0.0f, "-0.0"},
                 {3.4028235e38f, "3.4028235e+38"},
                 {1e-45f, "1e-45"},
                 {std::numeric_limits<float>::infinity(), "\"Infinity\""},
                 {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
                 {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""}};
    for (const auto& c : cases) EXPECT_EQ(savejson::FloatText(c.f), c.text);
}

TEST(SaveJson, ExampleRecordRoundTripsThroughJson) {
    const char* text =
        R"({"level":37,"sounds":false,"haptics":true,"upgradeData":{"Year":3},)"
        R"("gameValues":{"Money":{"type":"Money","current":1234.5,"earned":99.25,"spend":-10}},"houseIndex":2,)"
        R"("houseRepeatCounter":5,"houseSceneIndex":4,"houseBuildDataSequential":{"0":4},)"
        R"("houseBuildData":{"1":true},"firstLoopCompleted":true})";
    auto j = nlohmann::ordered_json::parse(text);
    ASSERT_TRUE(savejson::IsProgressRecord(j));
    auto s = SaveFile::Decode(SaveFile::Encode(savejson::SaveDataFromJson(j)));
    EXPECT_EQ(savejson::ToJson(s), text);
    const char* site =
        R"({"e":{"Constructor":{"PlacedResourceCount":{"Brick":3,"7":1}},"ConstructionDataHolder":null},)"
        R"("f":{"ConstructionDataHolder":{"requiredResourcesDict":null}},"lastSceneBuildIndex":2})";
    auto sj = nlohmann::ordered_json::parse(site);
    ASSERT_FALSE(savejson::IsProgressRecord(sj));
    EXPECT_EQ(savejson::ToJson(SiteSaveFile::Decode(SiteSaveFile::Encode(savejson::SiteStateFromJson(sj)))), site);
}

TEST(SaveJson, DocumentsThatAreNotRecordsAreRefusedWithThePlace) {
    struct Case {
        const char* json;
        const char* where;
    } cases[] = {
        {R"({"level":"x"})", "level"},
        {R"({"level":1,"extra":1})", "extra"},
        {R"({"level":1,"upgradeData":{"a":1.5}})", "upgradeData.a"},
        {R"({"level":1,"houseBuildData":{"x":true}})", "houseBuildData.x"},
        {R"({"level":1,"gameValues":{"Gold":{}}})", "gameValues.Gold"},
        {R"({"level":1,"gameValues":{"Money":{"current":"lots"}}})", "gameValues.Money.current"},
        {R"({"level":4294967296})", "level"},
        {R"({"e":{"Constructor":{"Other":{}}}})", "e.Constructor"},
        {R"({"e":{"Constructor":{"PlacedResourceCount":{"Gold":1}}}})", "e.Constructor.PlacedResourceCount.Gold"},
        {R"([1,2])", "the document"},
    };
    for (const auto& c : cases) {
        auto j = nlohmann::ordered_json::parse(c.json);
        try {
            if (savejson::IsProgressRecord(j))
                savejson::SaveDataFromJson(j);
            else
                savejson::SiteStateFromJson(j);
            ADD_FAILURE() << c.json << " accepted";
        } catch (const savejson::JsonError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << c.json << ": " << e.what();
        }
    }
}

}  // namespace
