// The game's use of the files: load with the keep-aside of damaged files, atomic saves, plain names,
// and the JSON form of the tool.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/nrbf/Format.h"
#include "game/saves/AtomicFile.h"
#include "game/saves/FolderLock.h"
#include "game/saves/SaveFile.h"
#include "game/saves/SaveJson.h"
#include "game/saves/SaveRanges.h"
#include "game/saves/SiteSaveFile.h"

namespace fs = std::filesystem;
using Ardenvale::Saving::SiteSaveFile;
using BaseAssets::SaveFile;

namespace {

// Each test gets a folder of its own, created before the body and removed with everything in it
// afterwards, so tests may count entries and leave files lying.
class SaveFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ll_nrbf_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    // Counts direct entries of every kind, including hidden names, folders and links, without
    // descending. A leftover such as .save.data.tmp123 would therefore raise the count.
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
    // The default scene is 1 and not 0, because scene 0 is the loading scene and lies outside the
    // range that ClampIntoRange accepts.
    EXPECT_EQ(r.data.houseSceneIndex, 1);
    EXPECT_TRUE(r.data.upgradeData.empty() && r.data.gameValues.empty());
}

TEST_F(SaveFolder, SavedRecordLoadsBackAndSavingTwiceWritesTheSameFile) {
    BaseAssets::SaveData s;
    s.level = 5;
    // The numbers stand for current, earned and spend in that order, which is why spend is
    // expected to be -2 below.
    s.gameValues.Add(Value::Type::Tree, {Value::Type::Tree, 3.5f, 1, -2});
    SaveFile::Save(dir, s);
    auto first = BaseAssets::ReadWholeFile(dir / "save.data");
    // The second save replaces an existing file, while the first one created it. Equal bytes show
    // that the output depends on the record alone.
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
    // This file is not one that Load made, so it must survive with its own contents while the new
    // damage goes to a different name.
    put(dir / "save.data.bad", "older damage");
    auto r = SaveFile::Load(dir);
    EXPECT_EQ(r.status, SaveFile::LoadStatus::Damaged);
    // The message names the position where decoding stopped; this text already fails at its first
    // byte.
    EXPECT_NE(r.error.find("at byte 0"), std::string::npos) << r.error;
    EXPECT_EQ(r.data.houseSceneIndex, 1);
    EXPECT_FALSE(fs::exists(dir / "save.data"));
    ASSERT_FALSE(r.keptAs.empty());
    EXPECT_EQ(r.keptAs.parent_path(), dir);
    // rfind with position 0 can match only at the start, so a result of 0 means the name begins
    // with the prefix.
    EXPECT_EQ(r.keptAs.filename().string().rfind(SaveFile::DamagedPrefix, 0), 0u) << r.keptAs;
    std::ifstream bad(r.keptAs);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bad), {}), "not a save file");
    std::ifstream older(dir / "save.data.bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "older damage");
    // The next save writes a fresh file and leaves the kept one alone.
    SaveFile::Save(dir, r.data);
    EXPECT_EQ(SaveFile::Load(dir).status, SaveFile::LoadStatus::Loaded);
    EXPECT_TRUE(fs::exists(r.keptAs));
}

TEST_F(SaveFolder, EachDamagedFileKeepsItsOwnNameAndTheTenNewestStay) {
    std::vector<fs::path> kept;
    // Twelve damaged files are two more than are kept, so the pruning has to happen twice.
    for (int i = 0; i < 12; ++i) {
        put(dir / "save.data", "damage " + std::to_string(i));
        auto r = SaveFile::Load(dir);
        ASSERT_EQ(r.status, SaveFile::LoadStatus::Damaged);
        kept.push_back(r.keptAs);
    }
    // The list runs from the oldest to the newest, so back() is the file from the last round,
    // "damage 11".
    const auto left = SaveFile::DamagedFiles(dir);
    ASSERT_EQ(left.size(), SaveFile::DamagedKept);
    // The two oldest went; the others hold their own contents, in the order they were found.
    EXPECT_EQ(left, std::vector<fs::path>(kept.begin() + 2, kept.end()));
    std::ifstream newest(left.back());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(newest), {}), "damage 11");
}

TEST_F(SaveFolder, TemporaryFilesOfCutOffSavesAreRemovedOnLoad) {
    // A process id that runs (our parent) keeps its file; one that cannot run any more loses it.
    const std::string ours = ".save.data.tmp" + std::to_string(::getpid());
    // The parent is sure to be another process than ours and is normally alive during the test,
    // which makes its id a fitting stand for a save in progress elsewhere.
    const std::string running = ".save.data.tmp" + std::to_string(::getppid());
    // Linux process ids stop at 4194304, so no running process can have this one.
    const std::string dead = ".save.data.tmp999999999";
    // A real save has to exist first, or the Load below would report Missing instead of Loaded.
    SaveFile::Save(dir, BaseAssets::SaveData{});  // its own temporary file is gone once it returns
    for (const auto& name :
         {ours, running, dead, std::string(".other.sav.tmp999999999"), std::string(".save.data.tmpx")})
        put(dir / name, "cut off");
    auto r = SaveFile::Load(dir);
    EXPECT_EQ(r.status, SaveFile::LoadStatus::Loaded);
    // The two are ours and dead. A file under our own id counts as left over even though the
    // process runs, since none of its saves is under way here; an earlier process may have had the
    // same id.
    EXPECT_EQ(r.strayRemoved.size(), 2u);
    EXPECT_FALSE(fs::exists(dir / ours));
    EXPECT_FALSE(fs::exists(dir / dead));
    EXPECT_TRUE(fs::exists(dir / running));
    EXPECT_TRUE(fs::exists(dir / ".other.sav.tmp999999999"));  // another file's write
    EXPECT_TRUE(fs::exists(dir / ".save.data.tmpx"));          // not such a name
}

// What is not a save file at all is refused before it is read (a FIFO would block the game, a
// device never ends), and so is a file larger than any save; each is kept aside like damage.
TEST_F(SaveFolder, OnlyRegularFilesOfASaveFilesSizeAreRead) {
    // make puts something other than a usable save at the given path, and message is a part of the
    // error that Load must report for it.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* message;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a FIFO"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "character device"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder"},
        {"a file over the limit",
         [](const fs::path& p) {
             // resize_file needs an existing file, so a single byte is written first.
             std::ofstream(p) << "x";
             // One byte over the limit is the smallest size that must be refused.
             fs::resize_file(p, BaseAssets::MaxSaveFileBytes + 1);  // sparse: nothing is written
         },
         "larger than any save file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(dir / "save.data");
        auto r = SaveFile::Load(dir);
        EXPECT_EQ(r.status, SaveFile::LoadStatus::Damaged);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        // symlink_status looks at the entry itself. A plain exists would follow a link and answer
        // for its target instead.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "save.data"))) << "kept aside";
        EXPECT_FALSE(r.keptAs.empty());
        // Clears the way for the next case. remove_all is needed because one of the kept entries
        // is a folder; for a link it removes the link and not the target.
        for (const auto& kept : SaveFile::DamagedFiles(dir)) fs::remove_all(kept);
    }
    EXPECT_TRUE(fs::exists("/dev/zero")) << "the link was moved, not what it points to";
    // The limit holds for a file that is larger than it says, too.
    put(dir / "small", std::string(101, 'x'));
    // The second argument is the largest size accepted: 101 bytes fail against a limit of 100 and
    // pass against 101.
    EXPECT_THROW(BaseAssets::ReadWholeFile(dir / "small", 100), std::system_error);
    EXPECT_EQ(BaseAssets::ReadWholeFile(dir / "small", 101).size(), 101u);
}

// A save.data that is a link stays one: the file it points to gets the new record, atomically in
// its own folder, and no temporary file is left on either side.
TEST_F(SaveFolder, ALinkedSaveFileIsWrittenThroughToItsTarget) {
    // A relative and an absolute target are both tried. "ABSOLUTE" is only a marker, since the
    // full path depends on the folder made at run time.
    for (const char* target : {"elsewhere/record.data", "ABSOLUTE"}) {
        SCOPED_TRACE(target);
        fs::create_directories(dir / "elsewhere");
        const fs::path to = std::string(target) == "ABSOLUTE" ? dir / "elsewhere" / "abs.data" : fs::path(target);
        fs::create_symlink(to, dir / "save.data");
        BaseAssets::SaveData s;
        s.level = 7;
        // The target does not exist yet, so the first save goes through a dangling link and has to
        // create the file. The second save below replaces an existing one.
        SaveFile::Save(dir, s);
        EXPECT_TRUE(fs::is_symlink(dir / "save.data"));
        EXPECT_EQ(SaveFile::Load(dir).data.level, 7);
        // A relative link target counts from the folder that holds the link, not from the working
        // directory of the process.
        const fs::path resolved = to.is_absolute() ? to : dir / to;
        EXPECT_EQ(SaveFile::Decode(BaseAssets::ReadWholeFile(resolved)).level, 7);
        s.level = 8;
        SaveFile::Save(dir, s);
        EXPECT_EQ(SaveFile::Decode(BaseAssets::ReadWholeFile(resolved)).level, 8) << "the target never goes stale";
        // One entry means the target alone, so no temporary file stayed in the folder where the
        // write took place.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "elsewhere"), fs::directory_iterator()), 1);
        EXPECT_EQ(files(), 2u) << "the link and the folder only";
        // This removes the link only; its target goes with the folder on the next line, leaving
        // dir empty for the other round.
        fs::remove(dir / "save.data");
        fs::remove_all(dir / "elsewhere");
    }
    // A link that goes round is refused, and leaves nothing.
    fs::create_symlink("save.data", dir / "save.data");
    // The link points to itself, so resolving it can never reach a file, and the save must throw
    // instead of replacing the link.
    EXPECT_THROW(SaveFile::Save(dir, BaseAssets::SaveData{}), std::system_error);
    // The one entry is the link itself, which directory iteration lists without following.
    EXPECT_EQ(files(), 1u);
}

// One game at a time on a folder: the second one finds it in use and learns who holds it.
TEST_F(SaveFolder, TheFolderLockIsHeldByOneProcessAtATime) {
    // The pipe puts the two processes in order: the parent blocks in read until the child has
    // tried to take the lock. Without it the parent could get there first and find the folder
    // free.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The lock must last until the parent kills the child, so held stays in scope across the
        // pause below. SIGKILL runs no destructors, which means the release tested at the end
        // comes from the death of the process.
        BaseAssets::FolderLock held(dir);
        char c = held.status() == BaseAssets::FolderLock::Status::Locked ? 'y' : 'n';
        [[maybe_unused]] auto w = ::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    // An assertion here also stops the test if the child ended without writing, since read then
    // returns 0 once no write end is open or fails.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    {
        // The block ends the life of second before the last attempt, so that attempt depends on
        // the child alone.
        BaseAssets::FolderLock second(dir);
        EXPECT_EQ(second.status(), BaseAssets::FolderLock::Status::InUse);
        // The holder is described by its process id, which must be that of the child and not of
        // the process asking.
        EXPECT_EQ(second.holder(), "process " + std::to_string(child));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // A holder that died (even killed) leaves the lock free.
    BaseAssets::FolderLock after(dir);
    // waitpid has returned by now, so the child is certainly gone and its lock with it; trying
    // right after kill could still find the folder in use.
    EXPECT_EQ(after.status(), BaseAssets::FolderLock::Status::Locked);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(SaveRanges, ValuesFromAFileAreBroughtIntoRange) {
    using BaseAssets::SaveData;
    // damage puts one field of a default record out of range, holds tests the value after the
    // repair, and message is a part of the one change reported.
    struct Case {
        const char* name;
        void (*damage)(SaveData&);
        bool (*holds)(const SaveData&);
        const char* message;
    } cases[] = {
        {"scene 0 is the loading scene", [](SaveData& d) { d.houseSceneIndex = 0; },
         [](const SaveData& d) { return d.houseSceneIndex == 1; }, "houseSceneIndex 0"},
        {"scene past the build list", [](SaveData& d) { d.houseSceneIndex = 9; },
         [](const SaveData& d) { return d.houseSceneIndex == 1; }, "houseSceneIndex 9 is not a level scene (1 to 2)"},
        {"negative scene", [](SaveData& d) { d.houseSceneIndex = -1; },
         [](const SaveData& d) { return d.houseSceneIndex == 1; }, "houseSceneIndex -1"},
        {"negative house", [](SaveData& d) { d.houseIndex = -4; }, [](const SaveData& d) { return d.houseIndex == 0; },
         "houseIndex -4"},
        {"negative repeats", [](SaveData& d) { d.houseRepeatCounter = -1; },
         [](const SaveData& d) { return d.houseRepeatCounter == 0; }, "houseRepeatCounter -1"},
        {"level that would wrap", [](SaveData& d) { d.level = 2147483647; },
         [](const SaveData& d) { return d.level == BaseAssets::MaxLevel; }, "level 2147483647"},
        {"negative level", [](SaveData& d) { d.level = -3; }, [](const SaveData& d) { return d.level == 0; },
         "level -3"},
        {"negative upgrade", [](SaveData& d) { d.upgradeData["Power"] = -5; },
         [](const SaveData& d) { return *d.upgradeData.Find("Power") == 0; }, "upgradeData[\"Power\"] -5"},
        {"negative group count", [](SaveData& d) { d.houseBuildDataSequential[2] = -7; },
         [](const SaveData& d) { return *d.houseBuildDataSequential.Find(2) == 0; }, "houseBuildDataSequential[2] -7"},
        {"negative piece index",
         [](SaveData& d) {
             // The negative key is dropped with its entry, not moved to 0, while the valid key 3
             // beside it must survive. Values, unlike keys, are set to 0 when negative.
             d.houseBuildData[-1] = true;
             d.houseBuildData[3] = true;
         },
         [](const SaveData& d) { return d.houseBuildData.size() == 1 && d.houseBuildData.Contains(3); },
         "houseBuildData key -1"},
        {"money that is not a number",
         [](SaveData& d) {
             // Every ordered comparison with NaN is false, so a test for current < 0 alone would
             // let this value through.
             d.gameValues[Value::Type::Money] = {Value::Type::Money, std::nanf(""), 0, 0};
         },
         [](const SaveData& d) { return d.gameValues.Find(Value::Type::Money)->current == 0; },
         "gameValues[0].current"},
        {"negative wood", [](SaveData& d) { d.gameValues[Value::Type::Tree] = {Value::Type::Tree, -5, 0, 0}; },
         [](const SaveData& d) { return d.gameValues.Find(Value::Type::Tree)->current == 0; },
         "gameValues[1].current -5 is below 0"},
        {"a little negative money",
         [](SaveData& d) { d.gameValues[Value::Type::Money] = {Value::Type::Money, -0.25f, 0, 0}; },
         [](const SaveData& d) { return d.gameValues.Find(Value::Type::Money)->current == 0; },
         "gameValues[0].current -0.25 is below 0"},
    };
    for (const auto& c : cases) {
        // A fresh record in each round keeps the damage to one field. The single change expected
        // below also shows that the defaults are in range.
        SaveData d;
        c.damage(d);
        // The 3 is the number of scenes. Scene 0 is the loading scene, which leaves 1 to 2 as
        // level scenes, as the message for scene 9 says.
        const auto changes = BaseAssets::ClampIntoRange(d, 3);
        // This has to be a fatal check because changes[0] is read on the next line.
        ASSERT_EQ(changes.size(), 1u) << c.name;
        EXPECT_NE(changes[0].find(c.message), std::string::npos) << c.name << ": " << changes[0];
        EXPECT_TRUE(c.holds(d)) << c.name;
        EXPECT_TRUE(BaseAssets::ClampIntoRange(d, 3).empty()) << c.name << ": in range after one pass";
    }
    SaveData fine;
    // Both values sit on the upper edge of their range, level at MaxLevel and the scene at 2 of 3,
    // and must pass unchanged.
    fine.level = BaseAssets::MaxLevel;
    fine.houseSceneIndex = 2;
    EXPECT_TRUE(BaseAssets::ClampIntoRange(fine, 3).empty());
    // The step to the next level stops at the maximum, so playing on cannot take the level out of
    // range or overflow the 32-bit value.
    EXPECT_EQ(BaseAssets::NextLevel(BaseAssets::MaxLevel), BaseAssets::MaxLevel);
}

TEST_F(SaveFolder, FailedAtomicWriteLeavesTheOldFile) {
    SaveFile::Save(dir, BaseAssets::SaveData{});
    auto before = BaseAssets::ReadWholeFile(dir / "save.data");
    // The parent folder does not exist, so the write cannot even begin, and it must not create the
    // folder either, as the count at the end shows.
    EXPECT_THROW(BaseAssets::WriteFileAtomically(dir / "missing" / "save.data", std::vector<std::uint8_t>{1, 2}),
                 std::system_error);
    // A folder in the way of the rename makes the write fail after the temporary file was written.
    fs::create_directories(dir / "blocked" / "x");
    // A file cannot be renamed over a folder. This failure comes late, when the temporary file
    // already exists and has to be cleaned up.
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
        // The path is empty exactly when the name is not plain, so both functions must agree on
        // every row.
        EXPECT_EQ(SiteSaveFile::PathFromSaveFile(dir, c.name).has_value(), c.plain) << c.name;
    }
    EXPECT_EQ(*SiteSaveFile::PathFromSaveFile(dir, "gyfqyljmpvxgiqt"), dir / "gyfqyljmpvxgiqt.sav");
    // Save refuses the name by throwing, and the check below looks where the file would have
    // landed, one level above the folder.
    EXPECT_THROW(SiteSaveFile::Save(dir, "../escape", {}), std::invalid_argument);
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.sav"));
}

TEST_F(SaveFolder, SiteFileMissingIsEmptyAndSavedIsLoaded) {
    // Load for a site returns the state alone, without a status: an absent file is just an empty
    // state.
    EXPECT_TRUE(SiteSaveFile::Load(dir, "site").empty());
    Ardenvale::Saving::SiteState s;
    s.Add("lastSceneBuildIndex", 3);
    SiteSaveFile::Save(dir, "site", s);
    EXPECT_EQ(SiteSaveFile::Load(dir, "site"), s);
    put(dir / "broken.sav", "xx");
    // Damage reaches the caller as an exception here, whereas SaveFile::Load reports it through
    // its status and returns defaults.
    EXPECT_THROW(SiteSaveFile::Load(dir, "broken"), eng::nrbf::FormatError);
}

// The float nearest to 0.1 is about 0.10000000149, yet "0.1" already reads back to it. Minus zero
// keeps its ".0" because "-0" would be parsed as an integer and lose its sign. JSON has no
// literals for infinity and NaN, so those become quoted strings.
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

// Goes through ParseJson and not json::parse, because ParseJson also refuses keys given twice,
// which the library's own parser accepts.
nlohmann::ordered_json Parse(const char* text) {
    std::istringstream in(text);
    return savejson::ParseJson(in);
}

TEST(SaveJson, ExampleRecordRoundTripsThroughJson) {
    const char* text =
        R"({"level":37,"sounds":false,"haptics":true,"upgradeData":{"Year":3},)"
        R"("gameValues":{"Money":{"type":"Money","current":1234.5,"earned":99.25,"spend":-10}},"houseIndex":2,)"
        R"("houseRepeatCounter":5,"houseSceneIndex":4,"houseBuildDataSequential":{"0":4},)"
        R"("houseBuildData":{"1":true},"firstLoopCompleted":true})";
    auto j = Parse(text);
    ASSERT_TRUE(savejson::IsProgressRecord(j));
    // The values pass through the binary form and back, so the text below compares equal only if
    // JSON reading, encoding, decoding and JSON writing all preserve them.
    auto s = SaveFile::Decode(SaveFile::Encode(savejson::SaveDataFromJson(j)));
    // The comparison is on text, so the input has to be in the writer's own form: no spaces,
    // members in its order and the shortest numbers.
    EXPECT_EQ(savejson::ToJson(s), text);
    // This covers a key that is a bare number, "7", and two kinds of null, a null holder and a
    // holder whose dictionary is null, which must stay distinct.
    const char* site =
        R"({"e":{"Constructor":{"PlacedResourceCount":{"Brick":3,"7":1}},"ConstructionDataHolder":null},)"
        R"("f":{"ConstructionDataHolder":{"requiredResourcesDict":null}},"lastSceneBuildIndex":2})";
    auto sj = Parse(site);
    ASSERT_FALSE(savejson::IsProgressRecord(sj));
    EXPECT_EQ(savejson::ToJson(SiteSaveFile::Decode(SiteSaveFile::Encode(savejson::SiteStateFromJson(sj)))), site);
}

TEST(SaveJson, DocumentsThatAreNotRecordsAreRefusedWithThePlace) {
    // Each document has one fault, and where is the start of the expected message, which names the
    // place by its dotted path. The level 4294967296 is 2 to the power of 32 and must be refused,
    // not cut down to 0.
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
        {R"({"level":1,"level":2})", "level: the key \"level\" is given twice"},
        {R"({"level":1,"upgradeData":{"a":1,"b":2,"a":3}})", "upgradeData.a: the key \"a\" is given twice"},
        {R"({"e":{"Constructor":null,"Constructor":null}})", "e.Constructor: the key"},
        {R"({"level":1,)", "not JSON at byte"},
    };
    for (const auto& c : cases) {
        try {
            auto j = Parse(c.json);
            // Documents are sent to the reader of their kind, as a caller would do. Faults in the
            // syntax and repeated keys already throw in Parse above.
            if (savejson::IsProgressRecord(j))
                savejson::SaveDataFromJson(j);
            else
                savejson::SiteStateFromJson(j);
            // Reached only when nothing threw, which means the faulty document was taken as valid.
            ADD_FAILURE() << c.json << " accepted";
        } catch (const savejson::JsonError& e) {
            // The position 0 makes this a test of how the message begins, so the place has to come
            // first and not just appear somewhere in it.
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << c.json << ": " << e.what();
        }
    }
}

}  // namespace
