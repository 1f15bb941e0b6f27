// Unloading a scene while its OnDisable/OnDestroy hooks create objects: no crash, what they create
// goes with the scene unless it is moved under the persistent root, and a scene whose hooks keep
// creating objects still goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/core/TestComponents.h"

using namespace eng;
using coretest::Journal;
using coretest::Recorder;

namespace {

// Creates an object (with a Recorder, under the same root or kept across loads) from one of its hooks.
struct Spawner : Component {
    bool fromDisable = false;  // else from OnDestroy
    bool keep = false;
    bool chain = false;  // what it creates spawns again: a hook that never stops creating
    std::vector<Handle<Object>>* made = nullptr;
    void OnDisable() override {
        if (fromDisable) Spawn();
    }
    void OnDestroy() override {
        if (!fromDisable) Spawn();
    }
    void Spawn() {
        Object* o = Engine::Current().CreateObject("made by " + object().name);
        o->AddComponent<Recorder>()->label = o->name;
        if (chain) {
            auto* next = o->AddComponent<Spawner>();
            next->chain = true;
            next->made = made;
        }
        if (keep) Engine::Current().DontDestroyOnLoad(o);
        if (made) made->emplace_back(o);
    }
};

struct Unload : ::testing::Test {
    Unload() {
        Log::SetEcho(false);
        Journal().clear();
        Assets::SetRoot(std::filesystem::path(LL_SOURCE_DIR) / "tests/core/content");
    }
    ~Unload() override { Assets::SetRoot(LL_ASSETS_DIR); }
    void LoadOther(Engine& e) {
        e.LoadSceneFile("Scenes/Second");
        e.FlushLoads();
    }
};

TEST_F(Unload, ObjectsCreatedByTeardownHooksGoWithTheSceneUnlessKept) {
    struct Case {
        const char* name;
        bool fromDisable, keep;
    };
    const Case cases[] = {
        {"OnDisable creates", true, false},
        {"OnDestroy creates", false, false},
        {"OnDisable creates and keeps", true, true},
        {"OnDestroy creates and keeps", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        Engine engine;
        std::vector<Handle<Object>> made;
        // Several roots and a child, so the created root lands while the scene's roots are walked.
        for (int i = 0; i < 3; ++i) {
            Object* root = engine.CreateObject("root" + std::to_string(i));
            auto* s = engine.CreateObject("child", &root->transform())->AddComponent<Spawner>();
            s->fromDisable = c.fromDisable;
            s->keep = c.keep;
            s->made = &made;
        }
        LoadOther(engine);
        ASSERT_EQ(made.size(), 3u);
        for (const auto& h : made) {
            EXPECT_EQ(bool(h), c.keep);
            if (h) {
                EXPECT_EQ(h->scene(), &engine.persistentScene());
            }
        }
        EXPECT_EQ(engine.activeScene().name, "Second");
        if (!c.keep) {
            // Each one woke (before its label was set) and then went with the scene in a later pass.
            std::vector<std::string> all;
            for (int i = 0; i < 3; ++i) all.insert(all.end(), {"r.Awake", "r.OnEnable"});
            for (int i = 0; i < 3; ++i) all.insert(all.end(), {"made by child.OnDisable", "made by child.OnDestroy"});
            EXPECT_EQ(Journal(), all);
        }
    }
}

TEST_F(Unload, HooksThatNeverStopCreatingAreCutOff) {
    Engine engine;
    std::vector<Handle<Object>> made;
    auto* s = engine.CreateObject("root")->AddComponent<Spawner>();
    s->chain = true;
    s->made = &made;
    LoadOther(engine);
    EXPECT_FALSE(made.empty());
    for (const auto& h : made) EXPECT_FALSE(h);
    bool reported = false;
    for (const auto& e : Log::Entries()) reported |= e.text.find("kept being created") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(Unload, ShuttingTheEngineDownWhileHooksCreateObjects) {
    // Both the scene and the persistent root go at shutdown; hooks that create on the way out must
    // not crash (the sanitizer build checks that nothing is touched after it is freed).
    std::vector<Handle<Object>> made;
    {
        Engine engine;
        engine.CreateObject("scene one")->AddComponent<Spawner>()->made = &made;
        Object* kept = engine.CreateObject("kept one");
        kept->AddComponent<Spawner>()->made = &made;
        engine.DontDestroyOnLoad(kept);
        engine.Step(0.02f);
    }
    EXPECT_EQ(made.size(), 2u);
    for (const auto& h : made) EXPECT_FALSE(h);
}

}  // namespace
