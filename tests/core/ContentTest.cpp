// Content: scenes, templates with overrides, references by id, assets by name, the build list and
// scene loading at once or in the background with a root kept across loads; errors that name the file,
// the place and what was expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Dump.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "tests/core/TestComponents.h"

using namespace eng;
using coretest::Journal;
using coretest::Linker;
using coretest::Recorder;

namespace {

struct TestSettings : Asset {
    enum class Mode { Slow, Fast };
    float fadeTime = 0.5f;
    Mode mode = Mode::Slow;
    std::vector<std::string> names;
    Color tint;
};
LL_REFLECT_NAMED(TestSettings, "TestSettings") {
    r.Base<Asset>();
    r.Field("fadeTime", &TestSettings::fadeTime);
    r.Field("mode", &TestSettings::mode);
    r.Field("names", &TestSettings::names);
    r.Field("tint", &TestSettings::tint);
}
LL_ENUM(TestSettings::Mode, "TestSettings.Mode", Slow, Fast)

struct Content : ::testing::Test {
    Content() {
        Log::SetEcho(false);
        Journal().clear();
        Assets::SetRoot(std::filesystem::path(LL_SOURCE_DIR) / "tests/core/content");
        engine.SetBuildList({"Scenes/First", "Scenes/Second"});
    }
    ~Content() override { Assets::SetRoot(LL_ASSETS_DIR); }
    Engine engine;
};

TEST_F(Content, SceneObjectsFieldsReferencesAndTemplates) {
    engine.LoadScene(0);
    engine.FlushLoads();
    EXPECT_EQ(engine.activeScene().name, "First");
    EXPECT_EQ(engine.activeScene().buildIndex, 0);
    Object* holder = engine.Find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_NEAR(holder->transform().position().y, 2, 1e-6);
    auto* link = holder->GetComponent<Linker>();
    Object* child = holder->FindChild("Child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(link->other.get(), child);
    EXPECT_EQ(link->recorder.get(), child->GetComponent<Recorder>());
    EXPECT_FLOAT_EQ(link->weight, 2.5f);
    EXPECT_FALSE(holder->GetComponent<Recorder>()->enabled());
    EXPECT_EQ(child->layer, 5);
    EXPECT_EQ(child->tag, "Finish");
    EXPECT_FALSE(child->activeSelf());
    // The template instance: its internal reference points at its own part, the override applied.
    Object* thing = engine.Find("ThingA");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->GetComponent<Linker>()->target.get(), &thing->FindChild("Part")->transform());
    EXPECT_EQ(thing->FindChild("Part")->GetComponent<Recorder>()->label, "overridden");
    // Awake ran for the active objects only (the inactive child and the disabled recorder's OnEnable not).
    EXPECT_EQ(Journal(), (std::vector<std::string>{"keeper.Awake", "keeper.OnEnable", "holder.Awake",
                                                   "overridden.Awake", "overridden.OnEnable"}));
    // The dump shows every field by name, references as paths.
    json dump = DumpState(engine);
    bool seen = false;
    for (const auto& o : dump["objects"])
        if (o["path"] == "Holder")
            for (const auto& c : o["components"])
                if (c["type"] == "Linker") {
                    EXPECT_EQ(c["fields"]["other"], "Holder/Child");
                    EXPECT_EQ(c["fields"]["recorder"], "Holder/Child#Recorder");
                    seen = true;
                }
    EXPECT_TRUE(seen);
}

TEST_F(Content, AssetsByNameWithEnumerationsByName) {
    auto s = Assets::Load<TestSettings>("TestSettings");
    EXPECT_FLOAT_EQ(s->fadeTime, 0.75f);
    EXPECT_EQ(s->mode, TestSettings::Mode::Fast);
    EXPECT_EQ(s->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_NEAR(s->tint.g, 128.0f / 255.0f, 1e-3);
    EXPECT_EQ(Assets::Load<TestSettings>("TestSettings"), s);  // loaded once
}

TEST_F(Content, BackgroundLoadReportsProgressAndKeepsThePersistentRoot) {
    engine.LoadScene(0);
    engine.FlushLoads();
    Object* keeper = engine.Find("Keeper");
    engine.DontDestroyOnLoad(keeper);
    Handle<Object> holder = engine.Find("Holder");
    engine.asyncObjectsPerFrame = 3;
    auto op = engine.LoadSceneAsync(1);
    std::vector<float> progress;
    for (int i = 0; i < 10 && !op->isDone; ++i) {
        engine.Step(0.016f);
        progress.push_back(op->progress);
        if (!op->isDone) {
            EXPECT_TRUE(holder) << "the old scene stays until the new one is in place";
        }
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    ASSERT_GE(progress.size(), 3u);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_FLOAT_EQ(progress[progress.size() - 2], 0.9f);  // it stands at 0.9 for a frame before going in place
    EXPECT_FALSE(holder);
    EXPECT_EQ(engine.activeScene().name, "Second");
    EXPECT_NE(engine.Find("D/F"), nullptr);
    EXPECT_EQ(engine.Find("Keeper"), keeper);
    EXPECT_EQ(keeper->scene(), &engine.persistentScene());
}

TEST_F(Content, RoutineWaitsForABackgroundLoad) {
    struct Loader : Component {
        bool loaded = false;
    };
    auto* l = engine.CreateObject("loader")->AddComponent<Loader>();
    engine.DontDestroyOnLoad(&l->object());
    auto op = engine.LoadSceneAsync(1);
    l->StartRoutine([](Loader* self, std::shared_ptr<AsyncOperation> o) -> Routine {
        co_await WaitAsync{o};
        self->loaded = true;
    }(l, op));
    for (int i = 0; i < 4 && !op->isDone; ++i) engine.Step(0.016f);
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(l->loaded);  // resumes in the frame after the scene is in place
    engine.Step(0.016f);
    EXPECT_TRUE(l->loaded);
}

TEST_F(Content, ActivationWaitsUntilAllowed) {
    auto op = engine.LoadSceneAsync(1);
    op->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) engine.Step(0.016f);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.Find("A"), nullptr);
    op->allowSceneActivation = true;
    engine.Step(0.016f);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(engine.Find("A"), nullptr);
}

// Each broken document must be refused with the file, the place and what was expected.
struct BrokenCase {
    const char* name;
    const char* text;
    const char* place;
    const char* expected;
};

class ContentErrors : public Content, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(ContentErrors, NameFilePlaceAndExpectation) {
    const BrokenCase& c = GetParam();
    auto dir = std::filesystem::temp_directory_path() / ("ll_content_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Scenes");
    std::filesystem::copy(std::filesystem::path(LL_SOURCE_DIR) / "tests/core/content/Templates", dir / "Templates",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir / "Scenes/Broken.json") << c.text;
    Assets::SetRoot(dir);
    try {
        engine.LoadSceneFile("Scenes/Broken");
        engine.FlushLoads();
        ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file, "assets/Scenes/Broken.json");
        EXPECT_EQ(e.place, c.place) << e.what();
        EXPECT_NE(e.expected.find(c.expected), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrors,
    ::testing::Values(
        BrokenCase{"syntax", "{\"objects\": [", "byte 14", "valid JSON"},
        BrokenCase{"no objects", "{\"things\": []}", "", "a scene {\"objects\""},
        BrokenCase{"unknown type", "{\"objects\": [{\"components\": [{\"type\": \"Nope\"}]}]}",
                   "objects[0]/components[0]/type", "a component type such as"},
        BrokenCase{"unknown field",
                   "{\"objects\": [{\"components\": [{\"type\": \"Recorder\", \"fields\": {\"lable\": \"x\"}}]}]}",
                   "objects[0]/components[0]/fields/lable", "a field of Recorder (one of: label)"},
        BrokenCase{"wrong value",
                   "{\"objects\": [{\"components\": [{\"type\": \"Linker\", \"fields\": {\"weight\": \"heavy\"}}]}]}",
                   "objects[0]/components[0]/fields/weight", "a number"},
        BrokenCase{"dangling ref",
                   "{\"objects\": [{\"components\": [{\"type\": \"Linker\", \"fields\": {\"other\": {\"ref\": 9}}}]}]}",
                   "objects[0]/components[0]/fields/other", "no object or component has id 9"},
        BrokenCase{"bad layer", "{\"objects\": [{\"layer\": 40}]}", "objects[0]/layer", "a layer from 0 to 31"},
        BrokenCase{"duplicate id", "{\"objects\": [{\"id\": 1}, {\"id\": 1}]}", "objects[1]/id",
                   "an id not used before"},
        BrokenCase{"missing template", "{\"objects\": [{\"template\": \"Templates/Missing\"}]}", "objects[0]/template",
                   "a template that loads"},
        BrokenCase{"bad override path",
                   "{\"objects\": [{\"template\": \"Templates/Thing\", \"overrides\": [{\"path\": \"Nope\", \"type\": "
                   "\"Recorder\", \"fields\": {}}]}]}",
                   "objects[0]/overrides[0]/path", "a path to an object inside the template"},
        BrokenCase{"bad rotation", "{\"objects\": [{\"rotation\": [1, 2]}]}", "objects[0]/rotation", "Euler angles"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(Content, EventsCallReflectedMethodsWithArguments) {
    json desc = json::parse(R"({"id": 1, "name": "e", "active": true,
        "components": [{"id": 2, "type": "Recorder", "fields": {"label": "ev"}}],
        "children": [{"id": 3, "name": "kid"}]})");
    auto root = BuildObject(desc, "test");
    Object* o = engine.AddRoot(engine.activeScene(), std::move(root));
    Event ev;
    ReadContext cx;
    cx.file = "test";
    Live* targets[] = {o->GetComponent<Recorder>(), o->FindChild("kid")};
    cx.resolve = [&](int64_t id) -> Live* { return id == 2 ? targets[0] : id == 3 ? targets[1] : nullptr; };
    Serializer<Event>::Read(json::parse(R"([{"target": {"ref": 2}, "method": "Count", "arg": 7},
                                            {"target": {"ref": 2}, "method": "Ping"},
                                            {"target": {"ref": 3}, "method": "SetActive", "arg": false}])"),
                            ev, cx);
    int listened = 0;
    ev.AddListener([&] { ++listened; });
    Journal().clear();
    ev.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"ev.Count 7", "ev.Ping"}));
    EXPECT_FALSE(o->FindChild("kid")->activeSelf());
    EXPECT_EQ(listened, 1);
    EXPECT_THROW(
        Serializer<Event>::Read(json::parse(R"([{"target": {"ref": 2}, "method": "Count", "arg": "x"}])"), ev, cx),
        ContentError);
    EXPECT_THROW(Serializer<Event>::Read(json::parse(R"([{"target": {"ref": 2}, "method": "Fly"}])"), ev, cx),
                 ContentError);
}

}  // namespace

namespace {

TEST(AssetsRoot, AFolderWithoutBuildListIsNamedWhenPassedOver) {
    const auto base = std::filesystem::temp_directory_path() / ("ll_root_" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "moved/bin");
    std::filesystem::create_directories(base / "moved/assets");
    const char* env = std::getenv("LUMBERLANE_ASSETS");
    const std::string saved = env ? env : "";
    ::unsetenv("LUMBERLANE_ASSETS");
    Log::Clear();
    EXPECT_EQ(Assets::RootFor(base / "moved/bin/lumberlane"), std::filesystem::path(LL_ASSETS_DIR));
    bool named = false;
    for (const auto& e : Log::Entries())
        named |= e.level == LogLevel::Warning &&
                 e.text.find((base / "moved/assets").string() + " has no build.json") != std::string::npos;
    EXPECT_TRUE(named);
    std::ofstream(base / "moved/assets/build.json") << R"({"scenes": ["Scenes/A"]})";
    EXPECT_EQ(Assets::RootFor(base / "moved/bin/lumberlane"), base / "moved/assets");
    if (!saved.empty()) ::setenv("LUMBERLANE_ASSETS", saved.c_str(), 1);
    std::filesystem::remove_all(base);
}

}  // namespace
