// Single-instance static references read null once their target is gone, with its scene or alone,
// and a newer instance is not cleared by an older one going.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticInstance.h"

using namespace eng;

namespace {

struct Store {
    virtual ~Store() = default;
};
struct Manager : Component, Store {
    void Awake() override {
        StaticInstance<Manager>::Set(this);
        StaticInstance<Store>::Set(this);
    }
    void OnDestroy() override {
        StaticInstance<Manager>::Clear(this);
        StaticInstance<Store>::Clear(this);
    }
};
struct Plain : Store {};  // not a scene object: kept until cleared

TEST(StaticInstance, ReadsNullOnceItsTargetIsGone) {
    Log::SetEcho(false);
    Engine engine;
    Manager* first = engine.CreateObject("first")->AddComponent<Manager>();
    EXPECT_EQ(StaticInstance<Manager>::Get(), first);
    EXPECT_EQ(StaticInstance<Store>::Get(), first);

    // A second one takes the place; the first going does not clear it.
    Manager* second = engine.CreateObject("second")->AddComponent<Manager>();
    engine.Destroy(&first->object());
    engine.Step(0.02f);
    EXPECT_EQ(StaticInstance<Manager>::Get(), second);

    // A target that never clears its reference reads null all the same once its scene is gone.
    Component* silent = engine.CreateObject("silent")->AddComponent<Component>();
    StaticInstance<Component>::Set(silent);
    Assets::SetRoot(std::filesystem::path(LL_SOURCE_DIR) / "tests/core/content");
    engine.LoadSceneFile("Scenes/Second");
    engine.FlushLoads();
    Assets::SetRoot(LL_ASSETS_DIR);
    EXPECT_EQ(StaticInstance<Manager>::Get(), nullptr);
    EXPECT_EQ(StaticInstance<Store>::Get(), nullptr);
    EXPECT_EQ(StaticInstance<Component>::Get(), nullptr);

    // One kept under a tag is separate from the plain one.
    Object* level = engine.CreateObject("level");
    StaticInstance<Object, Manager>::Set(level);
    EXPECT_EQ((StaticInstance<Object, Manager>::Get()), level);
    EXPECT_EQ(StaticInstance<Object>::Get(), nullptr);
    engine.Destroy(level);
    engine.Step(0.02f);
    EXPECT_EQ((StaticInstance<Object, Manager>::Get()), nullptr);

    Plain plain;
    StaticInstance<Store>::Set(&plain);
    EXPECT_EQ(StaticInstance<Store>::Get(), &plain);
    StaticInstance<Store>::Clear(&plain);
    EXPECT_EQ(StaticInstance<Store>::Get(), nullptr);
}

}  // namespace
