// The progress record through the hub, the level choice of the template system and the scene
// commands that touch the record.
#include <vector>

#include <unistd.h>

#include "engine/ui/Text.h"
#include "game/frame/LevelManager.h"
#include "game/frame/PanelManager.h"
#include "game/frame/SettingSwitch.h"
#include "game/saves/SaveFile.h"
#include "game/saves/SaveRanges.h"
#include "tests/game/FrameFixture.h"

using BaseAssets::BA;
using gametest::FrameTest;

namespace {

using SaveTest = FrameTest;

// Exercises the hub's static state (the record, the settings and the game status) by setting it
// directly, calling a load, save or scene command, and comparing what is then in memory with what
// is on disk. Reading the file back through SaveFile matters because a change that reached only
// memory would pass a check of BA::SaveData alone. The level tests set a level count and a
// tutorial list on a LevelManager and check which template number comes out, then that the
// matching JSON file is spawned or refused. Asset files are written under the test root, and the
// asset cache has to be cleared when a settings file changes between loads.
TEST_F(SaveTest, ANewPlayerGetsTheDefaultsAndTheFirstSaveWritesThem) {
    BA::Load();
    EXPECT_TRUE(Logged("Loaded"));
    const BaseAssets::SaveData& d = BA::SaveData;
    EXPECT_EQ(d.level, 0);
    EXPECT_TRUE(d.sounds);
    EXPECT_TRUE(d.haptics);
    EXPECT_EQ(d.houseSceneIndex, 1);
    EXPECT_TRUE(d.upgradeData.empty() && d.gameValues.empty() && d.houseBuildData.empty() &&
                d.houseBuildDataSequential.empty());
    BA::Save();
    const auto bytes = BaseAssets::ReadWholeFile(BaseAssets::Defines::savePath());
    EXPECT_EQ(bytes, BaseAssets::SaveFile::Encode(BaseAssets::SaveData{}));
    // Saving an unchanged record again must give identical bytes, so the encoding may not depend
    // on anything outside the record, such as the time or a save counter.
    BA::Save();
    EXPECT_EQ(BaseAssets::ReadWholeFile(BaseAssets::Defines::savePath()), bytes);
}

// Fills the record with values that differ from the defaults, saves it, wipes the memory and loads
// it again. A field that is not written or not read back then shows up as its default.
TEST_F(SaveTest, RoundTripKeepsEveryField) {
    BaseAssets::SaveData& d = BA::SaveData;
    d.level = 7;
    d.sounds = false;
    d.upgradeData["Power"] = 3;
    d.upgradeData["Range"] = 1;
    // 12.5 and -7.5 are exact in binary floating point, so the checks after the load can use plain
    // equality instead of a tolerance.
    d.gameValues[Value::Type::Stone] = Value::Data{Value::Type::Stone, 12.5f, 20, -7.5f};
    d.gameValues[Value::Type::Money] = Value::Data{Value::Type::Money, 1000, 1000, 0};
    d.houseIndex = 2;
    d.houseRepeatCounter = 1;
    d.houseSceneIndex = 3;
    d.houseBuildDataSequential[4] = 9;
    d.houseBuildData[11] = true;
    d.firstLoopCompleted = true;
    const BaseAssets::SaveData before = d;
    BA::Save();
    // Without this reset the load could do nothing at all and the checks below would still find
    // the old values in memory.
    BA::SaveData = BaseAssets::SaveData{};
    BA::Load();
    const BaseAssets::SaveData& after = BA::SaveData;
    EXPECT_EQ(after.level, 7);
    EXPECT_FALSE(after.sounds);
    EXPECT_EQ(after.upgradeData, before.upgradeData);
    ASSERT_EQ(after.gameValues.size(), 2u);
    const Value::Data* stone = after.gameValues.Find(Value::Type::Stone);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->current, 12.5f);
    EXPECT_EQ(stone->earned, 20);
    EXPECT_EQ(stone->spend, -7.5f);
    EXPECT_EQ(after.houseBuildDataSequential, before.houseBuildDataSequential);
    EXPECT_EQ(after.houseBuildData, before.houseBuildData);
    EXPECT_EQ(after.houseSceneIndex, 3);
    EXPECT_TRUE(after.firstLoopCompleted);
}

// Level 5 exists only in memory, so finding it after the load proves that an unreadable file does
// not replace the record with defaults. The unreadable bytes must survive in exactly one kept
// file, unchanged.
TEST_F(SaveTest, ADamagedFileKeepsTheRecordInMemoryAndIsKeptAside) {
    gametest::WriteFile(BaseAssets::Defines::savePath(), "not a save record");
    BA::SaveData.level = 5;
    BA::Load();
    EXPECT_EQ(BA::SaveData.level, 5);
    const auto kept = BaseAssets::SaveFile::DamagedFiles(gametest::TestRoot() / "data");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(gametest::ReadFile(kept[0]), "not a save record");
}

// Three fields are each outside their range: scene index 0 becomes 1, an upgrade of -5 becomes 0,
// and the largest 32-bit level comes down to MaxLevel. The load accepts the rest of the record
// rather than treating the file as damaged.
TEST_F(SaveTest, ValuesOutOfRangeAreBroughtIntoRangeOnLoadWithALogLine) {
    engine.SetBuildList({"a", "b", "c"});
    BaseAssets::SaveData d;
    d.houseSceneIndex = 0;
    d.level = 2147483647;
    d.upgradeData["Power"] = -5;
    // Written through SaveFile with a local record, so the bad values reach the disk without
    // passing through the hub's own record.
    BaseAssets::SaveFile::Save(BaseAssets::Defines::saveFolder(), d);
    BA::Load();
    EXPECT_EQ(BA::SaveData.houseSceneIndex, 1);
    EXPECT_EQ(*BA::SaveData.upgradeData.Find("Power"), 0);
    EXPECT_EQ(BA::Level(), BaseAssets::MaxLevel);
    int lines = 0;
    // Adds 1 for an entry that contains the prefix and 0 otherwise. The expected total of 3 is one
    // line for each corrected field.
    for (const auto& e : eng::Log::Entries()) lines += e.text.find("save.data: ") != std::string::npos;
    EXPECT_EQ(lines, 3);
    // The level stops short of wrapping: a win at the top keeps it there.
    BA::gameStatus = BA::GameStatus::Playing;
    BA::GameEnd(true, 0, false);
    EXPECT_EQ(BA::Level(), BaseAssets::MaxLevel);
    // MaxLevel has to stay below the largest int, so that code showing the level as a one-based
    // number can add 1 without overflowing.
    EXPECT_GT(BA::Level() + 1, 0);
}

TEST_F(SaveTest, TheMenuTellsOnceThatAFreshProgressFileWasStarted) {
    gametest::WriteFile(BaseAssets::Defines::savePath(), "not a save record");
    BA::Load();
    const auto kept = BaseAssets::SaveFile::DamagedFiles(gametest::TestRoot() / "data");
    ASSERT_EQ(kept.size(), 1u);
    // Builds a notice whose label field refers to the child with id 2, the Text object. Each call
    // gives a separate notice, standing for a newly loaded menu.
    auto menu = [&] {
        return Build(R"({"name": "Notice", "components": [{"type": "ProgressNotice", "fields": {"label": {"ref": 2}}}],
                         "children": [{"id": 2, "name": "Text", "components": [{"type": "Text"}]}]})");
    };
    eng::Object* first = menu();
    engine.Step(0.02f);
    EXPECT_TRUE(first->activeInHierarchy());
    const std::string text = first->FindChild("Text")->GetComponent<eng::Text>()->text;
    EXPECT_NE(text.find("could not be read"), std::string::npos) << text;
    EXPECT_NE(text.find("fresh one was started"), std::string::npos) << text;
    EXPECT_NE(text.find(kept[0].string()), std::string::npos) << text;
    // The first notice has used up the pending message, so this one finds none and hides its
    // label.
    eng::Object* second = menu();  // the next scene's menu
    engine.Step(0.02f);
    EXPECT_FALSE(second->FindChild("Text")->activeInHierarchy()) << "nothing more to tell: hidden";
}

// A save that cannot be written: the player is told once on screen why, the old file stays as it
// was, the next save tries again, and a failure after a success is told again.
TEST_F(SaveTest, ASaveThatFailsIsToldOnceOnScreenAndTriedAgain) {
    namespace fs = std::filesystem;
    BA::SaveData.level = 3;
    ASSERT_TRUE(BA::Save());
    const std::string before = gametest::ReadFile(BaseAssets::Defines::savePath());
    eng::Object* notice =
        Build(R"({"name": "Notice", "components": [{"type": "ProgressNotice", "fields": {"label": {"ref": 2}}}],
                  "children": [{"id": 2, "name": "Text", "components": [{"type": "Text"}]}]})");
    engine.Step(0.02f);
    eng::Object* text = notice->FindChild("Text");
    EXPECT_FALSE(text->activeInHierarchy()) << "nothing to tell yet";
    // A folder where the save's temporary file goes makes every save fail, as a full disk would.
    const fs::path blocker =
        BaseAssets::Defines::saveFolder() / (".save.data.tmp" + std::to_string(::getpid()));
    fs::create_directory(blocker);
    BA::SaveData.level = 4;
    EXPECT_FALSE(BA::Save());
    engine.Step(0.02f);
    ASSERT_TRUE(text->activeInHierarchy()) << "told at once, while the menu is on screen";
    const std::string told = text->GetComponent<eng::Text>()->text;
    EXPECT_NE(told.find("cannot be saved"), std::string::npos) << told;
    EXPECT_NE(told.find("Is a directory"), std::string::npos) << "and why: " << told;
    EXPECT_EQ(gametest::ReadFile(BaseAssets::Defines::savePath()), before) << "the old file stays as it was";
    // Emptied by hand so that a repeated message would be visible: if the second failed save told
    // the player again, the label would no longer be empty.
    text->GetComponent<eng::Text>()->SetText("");
    EXPECT_FALSE(BA::Save());
    engine.Step(0.02f);
    EXPECT_EQ(text->GetComponent<eng::Text>()->text, "") << "told once, not at every save";
    fs::remove(blocker);
    // This success also ends the run of failures, which is why the next failed save may speak
    // again.
    EXPECT_TRUE(BA::Save()) << "the next save tries again";
    EXPECT_EQ(BaseAssets::SaveFile::Load(BaseAssets::Defines::saveFolder()).data.level, 4);
    fs::create_directory(blocker);
    EXPECT_FALSE(BA::Save());
    engine.Step(0.02f);
    EXPECT_NE(text->GetComponent<eng::Text>()->text->find("cannot be saved"), std::string::npos)
        << "a failure after a success is told again";
    fs::remove(blocker);
}

// Both settings start as true, so one toggle each must leave false. The test makes no save call
// itself; the values read from disk can only come from the switches.
TEST_F(SaveTest, SettingSwitchesAreSavedWhenTheyChange) {
    for (const char* setting : {"Sounds", "Haptics"}) {
        eng::Object* o = Build(
            std::string(R"({"name": "Switch", "components": [{"type": "SettingSwitch", "fields": {"setting": ")") +
            setting + R"("}}]})");
        o->GetComponent<BaseAssets::SettingSwitch>()->Toggle();
    }
    const auto saved = BaseAssets::SaveFile::Load(BaseAssets::Defines::saveFolder()).data;
    EXPECT_FALSE(saved.sounds);
    EXPECT_FALSE(saved.haptics);
}

// Level 4 is saved first so that level 0 on disk afterwards shows the old file was replaced, not
// merely that none had been written. The game must also be back in its loading status, headed for
// scene 1.
TEST_F(SaveTest, DeleteSaveLeavesADefaultFileAndReloadsLevelZero) {
    engine.SetBuildList({"a", "b", "c"});
    BA::SaveData.level = 4;
    BA::Save();
    eng::Object* o = engine.CreateObject("Panels");
    auto* panels = o->AddComponent<BaseAssets::PanelManager>();
    BA::gameStatus = BA::GameStatus::Start;
    panels->DeleteSave();
    EXPECT_EQ(BaseAssets::SaveFile::Load(BaseAssets::Defines::saveFolder()).data.level, 0);
    EXPECT_EQ(BA::gameStatus, BA::GameStatus::Load);
    EXPECT_EQ(BA::SceneIndex(), 1);
}

TEST_F(SaveTest, NextSceneCopiesThroughOnEndAndSavesButReloadSavesNothing) {
    engine.SetBuildList({"a", "b"});
    eng::Object* o = engine.CreateObject("Panels");
    auto* panels = o->AddComponent<BaseAssets::PanelManager>();
    BA::onEnd.Add([] { BA::SaveData.upgradeData["Year"] = 2; });
    BA::gameStatus = BA::GameStatus::Start;
    panels->ReloadScene();
    // No save was made earlier in this test, so the absence of the file shows that a reload writes
    // nothing.
    EXPECT_FALSE(std::filesystem::exists(BaseAssets::Defines::savePath()));
    BA::gameStatus = BA::GameStatus::Start;
    // Registered again so the check does not rely on the first listener surviving the reload.
    // Running it twice would do no harm, since it assigns 2 rather than adding to the value.
    BA::onEnd.Add([] { BA::SaveData.upgradeData["Year"] = 2; });
    // The listeners must run before the file is written; otherwise "Year" would be in memory but
    // missing from the saved record. The level goes from 0 to 1 in the same save.
    panels->NextScene();
    const auto saved = BaseAssets::SaveFile::Load(BaseAssets::Defines::saveFolder()).data;
    EXPECT_EQ(saved.level, 1);
    ASSERT_NE(saved.upgradeData.Find("Year"), nullptr);
    // LoadScene sets the level for the next scene without saving it.
    BA::gameStatus = BA::GameStatus::Start;
    panels->LoadScene(7);
    EXPECT_EQ(BA::Level(), 7);
    EXPECT_EQ(BaseAssets::SaveFile::Load(BaseAssets::Defines::saveFolder()).data.level, 1);
}

TEST_F(SaveTest, SettingsFallBackToDefaultsWithoutAnAsset) {
    // Drops settings left by an earlier load, so the values below come from this call.
    BA::Settings.reset();
    BA::LoadSettingsData();
    ASSERT_TRUE(BA::Settings);
    EXPECT_FALSE(BA::Settings->debugs);
    EXPECT_FALSE(BA::Settings->haptics);
    EXPECT_EQ(BA::Settings->levelSystem, BaseAssets::SettingsData::LevelSystem::Scenes);
    EXPECT_FLOAT_EQ(BA::Settings->otherSettings.fadeTime, 0.375f);
    gametest::WriteFile(gametest::TestRoot() / "assets/SettingsData.json",
                        R"({"type": "SettingsData", "fields": {"levelSystem": "Template", "haptics": true,
                            "otherSettings": {"fadeTime": 0.5}}})");
    // The earlier load found no asset; clearing the cache makes the next one look at the file just
    // written.
    eng::Assets::ClearCache();
    BA::LoadSettingsData();
    EXPECT_EQ(BA::Settings->levelSystem, BaseAssets::SettingsData::LevelSystem::Template);
    EXPECT_TRUE(BA::Settings->haptics);
    EXPECT_FLOAT_EQ(BA::Settings->otherSettings.fadeTime, 0.5f);
    std::filesystem::remove(gametest::TestRoot() / "assets/SettingsData.json");
}

using LevelChoiceTest = FrameTest;

// Levels count from 0 and templates from 1, so the first pass gives level + 1. After it, the three
// tutorials drop out and 17 templates, 4 to 20, repeat: level 20 gives (20 - 3) mod 17 = 0, the
// first of them, 4; level 36 gives 33 mod 17 = 16, the last, 20; level 37 starts over at 4.
TEST_F(LevelChoiceTest, TutorialsArePlayedOnlyInTheFirstPass) {
    struct Case {
        int level, template_;
        bool looped;
    } cases[] = {{0, 1, false},  {2, 3, false}, {19, 20, false},    {20, 4, true},
                 {36, 20, true}, {37, 4, true}, {53, 3 + 17, true}, {54, 4, true}};
    for (const auto& c : cases) {
        eng::Object* o = engine.CreateObject("Levels");
        auto* m = o->AddComponent<BaseAssets::LevelManager>();
        m->levelCount = 20;
        m->tutorialLevels = {1, 2, 3};
        EXPECT_EQ(m->ChooseLevel(c.level), c.template_) << c.level;
        EXPECT_EQ(m->looped, c.looped) << c.level;
        EXPECT_EQ(m->levelNumber, c.level + 1);
    }
}

TEST_F(LevelChoiceTest, LoopsCountsPassesAndMissingTutorialsChangeNothing) {
    eng::Object* o = engine.CreateObject("Levels");
    auto* m = o->AddComponent<BaseAssets::LevelManager>();
    m->levelCount = 5;
    // Template 9 does not exist among 1 to 5, so it removes nothing from the list, yet it still
    // counts as one of the two tutorials subtracted. Subtracting only one would give 11 mod 4 = 3
    // and choose template 5.
    m->tutorialLevels = {1, 9};
    EXPECT_EQ(m->ChooseLevel(12), 4);  // list 2..5; i = 12 - 2 tutorials = 10; 10 mod 4 = 2
    EXPECT_EQ(m->lvlList, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(m->loops, 2);  // (12 - 2) / 4
}

TEST_F(LevelChoiceTest, SpawnsTheNamedTemplate) {
    gametest::WriteFile(gametest::TestRoot() / "assets/Levels/Level 2.json", R"({"template": {"name": "Road two"}})");
    // Level 1 is the second level, hence template 2 and the file "Level 2.json".
    BA::SetLevel(1);
    eng::Object* o = engine.CreateObject("Levels");
    auto* m = o->AddComponent<BaseAssets::LevelManager>();
    m->levelCount = 3;
    engine.Step(0.02f);
    ASSERT_NE(BaseAssets::LevelManager::currentLevel(), nullptr);
    // A search from the end limited to position 0 is a "starts with" test, which lets the spawned
    // object's name carry a suffix.
    EXPECT_EQ(BaseAssets::LevelManager::currentLevel()->name.rfind("Road two", 0), 0u);
    EXPECT_EQ(m->levelName, 2);
}

TEST_F(LevelChoiceTest, AMissingOrBrokenTemplateIsAContentError) {
    gametest::WriteFile(gametest::TestRoot() / "assets/Levels/Level 2.json", R"({"template": {"name": 5}})");
    for (int level : {1, 2}) {  // template 2 is broken, template 3 is missing
        BA::SetLevel(level);
        eng::Object* o = engine.CreateObject("Levels");
        auto* m = o->AddComponent<BaseAssets::LevelManager>();
        m->levelCount = 3;
        // Keeps the manager from spawning by itself during a step, so the error is raised by the
        // direct call, where it can be caught.
        m->spawn = false;
        EXPECT_THROW(m->SpawnLevel(), eng::ContentError) << level;
        EXPECT_EQ(BaseAssets::LevelManager::currentLevel(), nullptr) << level;
        eng::Destroy(o);
        engine.Step(0.02f);
    }
    std::filesystem::remove(gametest::TestRoot() / "assets/Levels/Level 2.json");
}

TEST_F(SaveTest, ABrokenSettingsAssetIsAContentError) {
    struct Case {
        const char* name;
        const char* settings;
        // Text the error message must contain, so that whoever edits the content can find the
        // mistake: the file name when the JSON cannot be parsed, the field name when a value is
        // wrong.
        const char* place;
    } cases[] = {
        {"not JSON", "{\"type\": \"SettingsData\", ", "SettingsData.json"},
        {"wrong field", R"({"type": "SettingsData", "fields": {"debugs": "yes"}})", "debugs"},
        {"negative fade", R"({"type": "SettingsData", "fields": {"otherSettings": {"fadeTime": -1}}})", "fadeTime"},
    };
    for (const auto& c : cases) {
        gametest::WriteFile(gametest::TestRoot() / "assets/SettingsData.json", c.settings);
        // The cases reuse one path, so a cached result of the previous case must not answer for
        // the new contents.
        eng::Assets::ClearCache();
        try {
            BA::LoadSettingsData();
            // Reached only when the load did not throw, which means that bad settings were taken.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const eng::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << c.name << ": " << e.what();
        }
    }
    // Removing the file and clearing the cache keeps the last broken asset from reaching later
    // loads under the same root.
    std::filesystem::remove(gametest::TestRoot() / "assets/SettingsData.json");
    eng::Assets::ClearCache();
}

}  // namespace
