// The site's saving system: entity states merged into a named file across scenes, restored by
// identifier, saved on left Alt with S, a damaged file kept aside, and unsafe names refused.
#include <filesystem>

#include <unistd.h>

#include "SiteFixture.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Reflect.h"
#include "game/construction/saving/SaveWrapper.h"
#include "game/construction/saving/SaveableEntity.h"
#include "game/construction/saving/SavingSystem.h"
#include "game/saves/AtomicFile.h"
#include "game/saves/SiteSaveFile.h"

namespace {
// A capturable component that records what it is given and hands out what it is told to.
class ProbeSaveable : public eng::Component, public Ardenvale::Saving::ISaveable {
public:
    // Left unset, a variant holds its first alternative, here std::monostate, so a probe nobody
    // filled is saved as an empty entry.
    Ardenvale::Saving::ComponentState give;
    // Grows by one per restore, so a test can tell no restore (empty) from a restore of nothing
    // (one std::monostate), and notice a second one.
    std::vector<Ardenvale::Saving::ComponentState> restored;
    Ardenvale::Saving::ComponentState CaptureState() override { return give; }
    void RestoreState(const Ardenvale::Saving::ComponentState& s) override { restored.push_back(s); }
};
}  // namespace
// The scene texts create the component by this name and the tests look up its saved state by it,
// so a rename has to reach both.
LL_REFLECT_NAMED(ProbeSaveable, "ProbeSaveable") { r.Base<eng::Component>(); }

namespace sitetest {
namespace {

using Ardenvale::Saving::EntityState;
using Ardenvale::Saving::SaveableEntity;
using Ardenvale::Saving::SavingSystem;
using Ardenvale::Saving::SiteSaveFile;
using Ardenvale::Saving::SiteState;

class SavingTest : public SiteTest {
protected:
    // Both kinds of file can outlive a test. An old site.sav would be merged into the next save
    // and upset the entry counts; old kept files would upset the counts of Kept.
    void SetUp() override {
        SiteTest::SetUp();
        std::filesystem::remove(Folder() / "site.sav");
        for (const auto& f : Kept()) std::filesystem::remove(f);
    }
    static std::filesystem::path Folder() { return eng::DataFolder::Path(); }
    // The object's name and identifier are both id, so two calls with one id give two objects
    // under one identifier. The id enters the JSON unescaped.
    eng::Object* Entity(const std::string& id) {
        return Build(R"({"name":")" + id + R"(","components":[{"type":"Ardenvale.Saving.SaveableEntity",
            "fields":{"uniqueIdentifier":")" +
                     id + R"("}},{"type":"ProbeSaveable"}]})");
    }
    static ProbeSaveable& Probe(eng::Object* o) { return *o->GetComponent<ProbeSaveable>(); }
    SavingSystem* System() {
        return Build(R"({"name":"Saving","components":[{"type":"Ardenvale.Saving.SavingSystem"}]})")
            ->GetComponent<SavingSystem>();
    }
    static ConstructorSaveData Counts(int bricks) {
        Constructor::Counts c;
        c.Add(ResourceType::Brick, bricks);
        return {c};
    }
    SiteState File() { return SiteSaveFile::Load(Folder(), "site"); }
    static std::vector<std::filesystem::path> Kept() { return BaseAssets::KeptAsideFiles(Folder(), "site.sav.bad-"); }
};

// Entity identifiers and the scene number are keys side by side in one map: a, b and
// lastSceneBuildIndex make 3. An entity whose probe gave nothing still counts.
TEST_F(SavingTest, AFirstSaveHoldsEveryEntityAndTheScene) {
    Probe(Entity("a")).give = Counts(3);
    Entity("b");
    engine.activeScene().buildIndex = 2;
    ASSERT_TRUE(System()->Save("site"));
    SiteState file = File();
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(std::get<EntityState>(*file.Find("a")).Find("ProbeSaveable")->index(), 1u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*std::get<EntityState>(*file.Find("b")).Find("ProbeSaveable")));
    EXPECT_EQ(std::get<std::int32_t>(*file.Find("lastSceneBuildIndex")), 2);
    EXPECT_TRUE(Logged("Saving to " + (Folder() / "site.sav").string()));
}

// Setting buildIndex by hand stands for a scene change, and the frame after Destroy lets a go. The
// second save finds c but not a, so a stays in the file through the merge, while the scene number
// is overwritten, 1 becoming 4.
TEST_F(SavingTest, ASaveInAnotherSceneKeepsTheFirstScenesEntries) {
    eng::Object* a = Entity("a");
    Probe(a).give = Counts(1);
    engine.activeScene().buildIndex = 1;
    System()->Save("site");
    eng::Destroy(a);
    Frame();
    Probe(Entity("c")).give = Counts(9);
    engine.activeScene().buildIndex = 4;
    System()->Save("site");
    SiteState file = File();
    EXPECT_TRUE(file.Contains("a"));
    EXPECT_TRUE(file.Contains("c"));
    EXPECT_EQ(std::get<std::int32_t>(*file.Find("lastSceneBuildIndex")), 4);
}

// b gave std::monostate and still gets one RestoreState call with it, so components have to accept
// an empty state. The stranger is created after the save, which keeps its identifier out of the
// file.
TEST_F(SavingTest, EveryComponentGetsBackWhatItGaveNoneIncluded) {
    eng::Object* a = Entity("a");
    eng::Object* b = Entity("b");
    Probe(a).give = Counts(5);
    System()->Save("site");
    eng::Object* stranger = Entity("not-in-the-file");
    System()->Load("site");
    ASSERT_EQ(Probe(a).restored.size(), 1u);
    EXPECT_EQ(std::get<ConstructorSaveData>(Probe(a).restored[0]), Counts(5));
    ASSERT_EQ(Probe(b).restored.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Probe(b).restored[0]));
    EXPECT_TRUE(Probe(stranger).restored.empty()) << "absent from the file";
}

// Entries are keyed by identifier, so the later capture replaces the earlier and nothing is added
// up: 1 and 2 end as 2, not 3. On loading, both entities read that one entry.
TEST_F(SavingTest, TwoEntitiesWithOneIdentifierShareOneEntry) {
    eng::Object* first = Entity("same");
    eng::Object* second = Entity("same");
    Probe(first).give = Counts(1);
    Probe(second).give = Counts(2);
    SavingSystem* system = System();
    system->Save("site");
    const SiteState file = File();
    EXPECT_EQ(std::get<ConstructorSaveData>(*std::get<EntityState>(*file.Find("same")).Find("ProbeSaveable")),
              Counts(2));
    system->Load("site");
    EXPECT_EQ(std::get<ConstructorSaveData>(Probe(first).restored.at(0)), Counts(2));
    EXPECT_EQ(std::get<ConstructorSaveData>(Probe(second).restored.at(0)), Counts(2));
}

// Saves are counted by their log line. Left Alt goes down after the try with S alone and stays
// down to the end, so the second save shows that a new press of S is enough.
TEST_F(SavingTest, LeftAltWithSSavesOncePerPressAndSAloneNothing) {
    Entity("a");
    Build(R"({"name":"Saving","components":[{"type":"Saving.SaveWrapper","fields":{"saveFile":"site"}}]})");
    const std::string line = "Saving to " + (Folder() / "site.sav").string();
    using K = eng::InputEvent::Kind;
    auto key = [&](K kind, eng::Key k) { engine.input().Push({kind, k, {}}); };
    key(K::KeyDown, eng::Key::S);
    Frame();
    key(K::KeyUp, eng::Key::S);
    Frame();
    EXPECT_EQ(CountLogged(line), 0);
    key(K::KeyDown, eng::Key::LeftAlt);
    Frame();
    key(K::KeyDown, eng::Key::S);
    Frames(5);  // held: still one save
    EXPECT_EQ(CountLogged(line), 1);
    key(K::KeyUp, eng::Key::S);
    Frame();
    key(K::KeyDown, eng::Key::S);
    Frame();
    EXPECT_EQ(CountLogged(line), 2);
}

// The file and a2 must exist before the wrapper is built, because no frame runs between building
// it and the checks: the load is part of its creation. The JSON names no SavingSystem, so the one
// found came with the wrapper.
TEST_F(SavingTest, TheWrapperBringsItsSavingSystemAndLoadsOnCreation) {
    Probe(Entity("a")).give = Counts(7);
    System()->Save("site");
    eng::Object* a2 = Entity("a");
    eng::Object* wrapper =
        Build(R"({"name":"W","components":[{"type":"Saving.SaveWrapper","fields":{"saveFile":"site"}}]})");
    EXPECT_NE(wrapper->GetComponent<SavingSystem>(), nullptr);
    EXPECT_EQ(Saving::SaveWrapper::Instance(), wrapper->GetComponent<Saving::SaveWrapper>());
    ASSERT_FALSE(Probe(a2).restored.empty());
    EXPECT_EQ(std::get<ConstructorSaveData>(Probe(a2).restored.back()), Counts(7));
}

// The saved number and the active scene's are both 0, so StartLoadLastScene has already called
// RestoreState by the time it returns.
TEST_F(SavingTest, LoadLastSceneInTheSceneItWasSavedInRestoresAtOnce) {
    eng::Object* a = Entity("a");
    Probe(a).give = Counts(4);
    engine.activeScene().buildIndex = 0;
    SavingSystem* system = System();
    system->Save("site");
    system->StartLoadLastScene("site");
    ASSERT_EQ(Probe(a).restored.size(), 1u) << "no scene load, no frame to wait";
    EXPECT_EQ(std::get<ConstructorSaveData>(Probe(a).restored[0]), Counts(4));
}

TEST_F(SavingTest, LoadLastSceneLoadsTheSavedSceneAndRestoresItsEntities) {
    // Two scenes in the build list; the file was saved in the second one.
    gametest::WriteFile(gametest::TestRoot() / "assets" / "Scenes" / "First.json", R"({"name":"First","objects":[]})");
    gametest::WriteFile(gametest::TestRoot() / "assets" / "Scenes" / "Second.json",
                        R"({"name":"Second","objects":[{"name":"a","components":[
                            {"type":"Ardenvale.Saving.SaveableEntity","fields":{"uniqueIdentifier":"a"}},
                            {"type":"ProbeSaveable"}]}]})");
    engine.SetBuildList({"Scenes/First", "Scenes/Second"});
    // The file is written directly, so that it can name a scene not yet loaded. Index 1 is
    // Scenes/Second, as the build list counts from zero.
    SiteState file;
    EntityState a;
    a["ProbeSaveable"] = Counts(6);
    file["a"] = a;
    file["lastSceneBuildIndex"] = std::int32_t(1);
    SiteSaveFile::Save(Folder(), "site", file);
    engine.activeScene().buildIndex = 0;
    Entity("a");  // gathered on creation, gone with its scene
    SavingSystem* system = System();
    eng::DontDestroyOnLoad(&system->object());  // kept across the load, as the routine needs
    system->StartLoadLastScene("site");
    // The load may take several frames. The limit of 30 makes a failed load end in the assertion
    // below instead of an endless wait, and the two further frames give the routine time to
    // restore.
    for (int i = 0; i < 30 && engine.activeScene().name != "Second"; ++i) Frame();
    Frames(2);
    ASSERT_EQ(engine.activeScene().buildIndex, 1);
    eng::Object* loaded = engine.Find("a");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(Probe(loaded).restored.size(), 1u) << "the entities of the scene it loaded";
    EXPECT_EQ(std::get<ConstructorSaveData>(Probe(loaded).restored[0]), Counts(6));
}

// Save reads the old file in order to merge, and so meets the damage. It must still succeed, with
// the old bytes unchanged under a site.sav.bad- name.
TEST_F(SavingTest, ADamagedFileIsKeptAsideAndAFreshOneStarted) {
    gametest::WriteFile(Folder() / "site.sav", "not a site file");
    Probe(Entity("a")).give = Counts(2);
    SavingSystem* system = System();
    ASSERT_TRUE(system->Save("site"));
    ASSERT_EQ(Kept().size(), 1u);
    EXPECT_EQ(gametest::ReadFile(Kept()[0]), "not a site file");
    EXPECT_TRUE(File().Contains("a"));
    bool reported = false;
    for (const auto& e : eng::Log::Entries())
        reported |= e.level == eng::LogLevel::Error && e.text.find(Kept()[0].filename().string()) != std::string::npos;
    EXPECT_TRUE(reported);
}

// Load by itself also moves a damaged file aside. Twelve go in and ten stay, so kept[0] holds
// "damage 2" and kept[9] "damage 11". A change of DamagedKept needs the offset of 2 changed with
// it.
TEST_F(SavingTest, EachDamagedFileKeepsItsOwnNameAndTheTenNewestStay) {
    SavingSystem* system = System();
    std::vector<std::string> found;
    for (int i = 0; i < 12; ++i) {
        gametest::WriteFile(Folder() / "site.sav", "damage " + std::to_string(i));
        system->Load("site");
        found.push_back("damage " + std::to_string(i));
    }
    const auto kept = Kept();
    ASSERT_EQ(kept.size(), SavingSystem::DamagedKept);
    // The two oldest went; the others hold their own contents, in the order they were found.
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(gametest::ReadFile(kept[i]), found[i + 2]);
}

// What a site save cut off by a kill leaves: its temporary file, removed when the site opens
// unless its process still runs.
TEST_F(SavingTest, TemporaryFilesOfKilledSaveAreRemovedWhenTheSiteOpens) {
    // The digits after .tmp are the writer's process number. 999999999 is above the highest that
    // Linux gives out, so no process has it, while the test's parent process is still running.
    const auto dead = Folder() / ".site.sav.tmp999999999";
    const auto running = Folder() / (".site.sav.tmp" + std::to_string(::getppid()));
    gametest::WriteFile(dead, "cut off");
    gametest::WriteFile(running, "under way");
    Build(R"({"name":"Saving","components":[{"type":"Saving.SaveWrapper","fields":{"saveFile":"site"}}]})");
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(running));
    std::filesystem::remove(running);
}

TEST_F(SavingTest, ANameThatIsNotPlainIsRefused) {
    Entity("a");
    SavingSystem* system = System();
    for (const char* name : {"../outside", "a/b", "", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(system->Save(name));
        EXPECT_FALSE(std::filesystem::exists(Folder().parent_path() / "outside.sav"));
    }
}

// The lookup is static and may hold entries from earlier tests, hence the clear. Entries are then
// written by hand for each case: none, the asker's own, another's, a renamed holder's and a
// destroyed holder's. The last two count as free.
TEST_F(SavingTest, TheUniquenessRuleFreesNamesOfGoneOrRenamedEntities) {
    SaveableEntity::globalLookup.clear();
    auto* a = Entity("a")->GetComponent<SaveableEntity>();
    eng::Object* bObj = Entity("b");
    auto* b = bObj->GetComponent<SaveableEntity>();
    EXPECT_TRUE(a->IsUnique("x")) << "not known";
    SaveableEntity::globalLookup["x"] = a;
    EXPECT_TRUE(a->IsUnique("x")) << "its own";
    a->uniqueIdentifier = "x";
    EXPECT_FALSE(b->IsUnique("x")) << "held by another";
    a->uniqueIdentifier = "renamed";
    EXPECT_TRUE(b->IsUnique("x"));
    // Asking is not a pure read: the IsUnique call above erased the stale entry.
    EXPECT_FALSE(SaveableEntity::globalLookup.count("x"));
    SaveableEntity::globalLookup["y"] = b;
    eng::Destroy(bObj);
    Frame();
    EXPECT_TRUE(a->IsUnique("y")) << "its holder is gone";
}

// The floor wants three bricks and the stock has two, so the file must hold 2, the pieces placed,
// not 3. ConstructionDataHolder sits on the same object and is captured too, with an empty state.
TEST_F(SavingTest, TheConstructorsPlacedCountsComeBackFromTheFile) {
    BuildSite({{{{"Brick", 3}}}}, -1, 0, "",
              R"(,{"type":"Ardenvale.Saving.SaveableEntity","fields":{"uniqueIdentifier":"site"}})");
    StartUp();
    Stock(ResourceType::Brick, 2);
    HoldAndCount(3);
    System()->Save("site");
    const SiteState file = File();
    const EntityState& entity = std::get<EntityState>(*file.Find("site"));
    const auto* saved = entity.Find("Constructor");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(*std::get<ConstructorSaveData>(*saved).PlacedResourceCount->Find(ResourceType::Brick), 2);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*entity.Find("ConstructionDataHolder")));
}

}  // namespace
}  // namespace sitetest
