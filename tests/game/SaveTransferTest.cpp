// EXPORT SAVE and IMPORT SAVE through the desktop's file exchange (files in the data folder): the
// export is save.data's bytes; an import that does not read as a save changes nothing; a good one
// becomes save.data and the progress, and the level scene reloads with it.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/FileExchange.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/PanelManager.h"
#include "game/frame/ProgressNotice.h"
#include "game/frame/SaveTransfer.h"
#include "game/saves/SaveFile.h"
#include "tests/game/FrameFixture.h"

using BaseAssets::BA;
using BaseAssets::SaveTransfer;
namespace fs = std::filesystem;

namespace {

class SaveTransferTest : public gametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        engine.SetBuildList({"Loading", "Level 1", "Level 2"});
        // Empty level scenes, for the reload after an import.
        for (const char* name : {"Level 1", "Level 2"})
            gametest::WriteFile(gametest::TestRoot() / "assets" / (std::string(name) + ".json"),
                                std::string(R"({"name": ")") + name + R"(", "objects": []})");
        fs::remove(Folder() / SaveTransfer::ExportName);
        fs::remove_all(Folder() / SaveTransfer::ImportName);
        BA::gameStatus = BA::GameStatus::Start;  // the menu is up
    }
    static fs::path Folder() { return BaseAssets::Defines::saveFolder(); }
    static std::string SaveBytes() { return gametest::ReadFile(BaseAssets::Defines::savePath()); }
    static std::string Encoded(int level) {
        BaseAssets::SaveData d;
        d.level = level;
        d.gameValues[Value::Type::Money] = Value::Data{Value::Type::Money, 250.5f, 300, 49.5f};
        const auto bytes = BaseAssets::SaveFile::Encode(d);
        return std::string(bytes.begin(), bytes.end());
    }
    // The player's progress before the import: level 3 on disk and in memory.
    void SaveLevelThree() {
        BA::SaveData.level = 2;
        ASSERT_TRUE(BA::Save());
    }
    // A progress notice as the menu has one, in the active scene or one that outlives a reload.
    eng::Object* Notice(bool persistent = false) {
        const char* json = R"({"name": "Notice", "components": [
                                   {"type": "Image", "fields": {"color": [0.55, 0.12, 0.1, 0.85]}},
                                   {"type": "ProgressNotice", "fields": {"label": {"ref": 2}}}],
                               "children": [{"id": 2, "name": "Text", "components": [{"type": "Text"}]}]})";
        if (!persistent) return Build(json);
        return engine.AddRoot(engine.persistentScene(), eng::BuildObject(nlohmann::json::parse(json), "test"));
    }
    static std::string Told(eng::Object* notice) { return notice->FindChild("Text")->GetComponent<eng::Text>()->text; }
    // Whether the notice's box shows the success colour rather than the one it was made with.
    static bool LooksGood(eng::Object* notice) {
        const eng::Color box = notice->GetComponent<eng::Image>()->color;
        const eng::Color good = notice->GetComponent<BaseAssets::ProgressNotice>()->successColor;
        EXPECT_NE(good, (eng::Color{0.55f, 0.12f, 0.1f, 0.85f}));
        return box == good;
    }
};

TEST_F(SaveTransferTest, ExportIsTheSaveFilesBytesWrittenNextToIt) {
    BA::SaveData.level = 6;
    ASSERT_TRUE(SaveTransfer::Export());
    const fs::path exported = Folder() / SaveTransfer::ExportName;
    ASSERT_TRUE(fs::exists(exported));
    EXPECT_EQ(gametest::ReadFile(exported), SaveBytes());
    EXPECT_EQ(BaseAssets::SaveFile::Load(Folder()).data.level, 6) << "saved first: the copy holds the record as it is";
    EXPECT_NE(BA::progressNotice.find("exported to " + exported.string()), std::string::npos) << BA::progressNotice;
    for (const auto& entry : fs::directory_iterator(Folder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "left " << entry.path();
}

TEST_F(SaveTransferTest, AGoodImportBecomesTheProgressAndReloadsTheLevel) {
    SaveLevelThree();
    const std::string imported = Encoded(8);
    gametest::WriteFile(Folder() / SaveTransfer::ImportName, imported);
    eng::Object* before = Notice(true);  // started before the import, as the menu's notice was
    engine.Step(0.02f);
    SaveTransfer::Import();
    EXPECT_EQ(BA::Level(), 2) << "the file arrives in a later frame, not inside the request";
    engine.Step(0.02f);
    EXPECT_EQ(Told(before), "") << "a notice that started before the import does not tell it";
    EXPECT_EQ(BA::Level(), 8);
    EXPECT_EQ(BA::SaveData.gameValues.Find(Value::Type::Money)->current, 250.5f);
    EXPECT_EQ(SaveBytes(), imported) << "save.data holds the imported bytes as they were";
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Load) << "the level scene reloads with the new progress";
    EXPECT_TRUE(BaseAssets::SaveFile::DamagedFiles(Folder()).empty());
    eng::Object* next = Notice();  // the reloaded scene's
    engine.Step(0.02f);
    EXPECT_NE(Told(next).find("was imported: level 9"), std::string::npos) << Told(next);
    EXPECT_TRUE(LooksGood(next)) << "an import that went through is told as a success";
}

// One notice telling outcomes in turn: each is coloured as what it tells, whatever came before.
TEST_F(SaveTransferTest, TheNoticeLooksLikeWhatItTells) {
    eng::Object* notice = Notice();
    const struct {
        const char* what;
        bool exports;  // else an import with no file to read
        bool good;
    } steps[] = {{"export", true, true}, {"failed import", false, false}, {"export again", true, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.exports)
            ASSERT_TRUE(SaveTransfer::Export());
        else
            SaveTransfer::Import();
        engine.Step(0.02f);
        ASSERT_NE(Told(notice), "");
        EXPECT_EQ(LooksGood(notice), step.good) << Told(notice);
    }
    // A save that fails after a good export is trouble again.
    BA::TellSaveFailed("Your progress", "Read-only file system");
    engine.Step(0.02f);
    EXPECT_NE(Told(notice).find("cannot be saved"), std::string::npos);
    EXPECT_FALSE(LooksGood(notice));
}

// Values out of their range are the same damage as in save.data at start: brought into range, each
// change logged, and the rest of the record taken.
TEST_F(SaveTransferTest, AnImportWithValuesOutOfRangeIsBroughtIntoRange) {
    SaveLevelThree();
    BaseAssets::SaveData d;
    d.level = 4;
    d.houseSceneIndex = 99;
    d.upgradeData["Power"] = -5;
    const auto bytes = BaseAssets::SaveFile::Encode(d);
    ASSERT_TRUE(SaveTransfer::Accept(bytes, "test"));
    EXPECT_EQ(BA::Level(), 4);
    EXPECT_EQ(BA::HouseSceneIndex(), 1);
    EXPECT_EQ(*BA::SaveData.upgradeData.Find("Power"), 0);
}

TEST_F(SaveTransferTest, AnImportThatIsNoSaveChangesNothing) {
    const std::string good = Encoded(8);
    std::string wrongMagic = good;
    wrongMagic[0] = char(0x7F);
    std::string badLength = good;
    badLength.back() = char(0x0A);  // the end record replaced
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not a save of this game"},
        {"truncated", good.substr(0, good.size() / 2), "not a save of this game"},
        {"one byte short", good.substr(0, good.size() - 1), "not a save of this game"},
        {"wrong magic", wrongMagic, "not a save of this game"},
        {"bad end", badLength, "not a save of this game"},
        {"garbage", "{\"level\": 99, \"this\": \"is JSON, not a save\"}", "not a save of this game"},
        {"a folder", "", "not a regular file"},
        {"missing", "", "there is no file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SaveLevelThree();
        const std::string before = SaveBytes();
        const fs::path file = Folder() / SaveTransfer::ImportName;
        if (std::string(c.name) == "a folder")
            fs::create_directory(file);
        else if (std::string(c.name) != "missing")
            gametest::WriteFile(file, c.bytes);
        SaveTransfer::Import();
        engine.Step(0.02f);
        EXPECT_EQ(SaveBytes(), before) << "save.data is untouched";
        EXPECT_EQ(BA::Level(), 2) << "the record in memory is kept";
        EXPECT_EQ(BA::gameStatus, BA::GameStatus::Start) << "no reload";
        EXPECT_TRUE(BaseAssets::SaveFile::DamagedFiles(Folder()).empty()) << "nothing kept aside: nothing was damaged";
        EXPECT_NE(BA::progressNotice.find(c.says), std::string::npos) << BA::progressNotice;
        EXPECT_NE(BA::progressNotice.find("your progress is kept"), std::string::npos)
            << "and what became of the progress: " << BA::progressNotice;
        int errors = 0;
        for (const auto& e : eng::Log::Entries()) errors += e.level == eng::LogLevel::Error;
        EXPECT_EQ(errors, 1) << "logged as an error once";
    }
}

}  // namespace
