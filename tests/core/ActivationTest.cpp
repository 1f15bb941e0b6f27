// When a subtree becomes active (scene load, Instantiate, SetActive), every object in it reports
// activeInHierarchy before the first Awake or OnEnable of the subtree, so an Awake that gathers its
// children finds the active ones; the hooks still run parent first, in hierarchy order.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

using namespace eng;

namespace {

std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
}

// Notes, in each hook, how many gatherers below it (itself excluded) it can find among active objects.
struct Gatherer : Component {
    std::string label;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Note(const char* hook) {
        const size_t below = object().GetComponentsInChildren<Gatherer>(false).size() - 1;
        Seen().push_back(label + "." + hook + " " + std::to_string(below));
    }
};
LL_REFLECT_NAMED(Gatherer, "Gatherer") {
    r.Base<Component>();
    r.Field("label", &Gatherer::label);
}

// Root -> A -> A1, and Root -> B (inactive), each with a gatherer.
std::unique_ptr<Object> MakeDetached() {
    auto root = std::make_unique<Object>("Root");
    root->AddComponent<Gatherer>()->label = "root";
    auto a = std::make_unique<Object>("A");
    a->AddComponent<Gatherer>()->label = "a";
    auto a1 = std::make_unique<Object>("A1");
    a1->AddComponent<Gatherer>()->label = "a1";
    a->AddDetachedChild(std::move(a1));
    auto b = std::make_unique<Object>("B");
    b->AddComponent<Gatherer>()->label = "b";
    b->SetActive(false);
    root->AddDetachedChild(std::move(a));
    root->AddDetachedChild(std::move(b));
    return root;
}

struct Case {
    const char* name;
    std::function<void(Engine&)> activate;
};

TEST(Activation, TheWholeSubtreeIsActiveBeforeItsFirstHook) {
    const std::vector<std::string> expected = {"root.Awake 2", "root.OnEnable 2", "a.Awake 1",
                                               "a.OnEnable 1", "a1.Awake 0",      "a1.OnEnable 0"};
    const Case cases[] = {
        {"scene load",
         [](Engine& e) {
             e.LoadSceneFile("Scenes/Gather");
             e.FlushLoads();
         }},
        {"instantiate",
         [](Engine& e) {
             static std::unique_ptr<Object> source;
             source = MakeDetached();
             e.Instantiate(*source);
         }},
        {"set active",
         [](Engine& e) {
             Object* holder = e.CreateObject("Holder");
             holder->SetActive(false);
             Object* root = e.Instantiate(*MakeDetached(), &holder->transform());
             EXPECT_TRUE(Seen().empty()) << "nothing wakes under an inactive parent";
             EXPECT_FALSE(root->activeInHierarchy());
             holder->SetActive(true);
         }},
        {"added root", [](Engine& e) { e.AddRoot(e.activeScene(), MakeDetached()); }},
    };
    Log::SetEcho(false);
    Assets::SetRoot(std::filesystem::path(LL_SOURCE_DIR) / "tests/core/content");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen().clear();
        Engine engine;
        c.activate(engine);
        EXPECT_EQ(Seen(), expected);
    }
    Assets::SetRoot(LL_ASSETS_DIR);
}

TEST(Activation, AHookThatDeactivatesALaterObjectKeepsItAsleep) {
    // The root's Awake turns A off before A's turn: A and its child must not wake.
    struct Switcher : Component {
        Object* target = nullptr;
        void Awake() override { target->SetActive(false); }
    };
    Seen().clear();
    Engine engine;
    auto detached = MakeDetached();
    Object* a = detached->children()[0].get();
    detached->AddComponent<Switcher>()->target = a;
    Object* root = engine.AddRoot(engine.activeScene(), std::move(detached));
    EXPECT_EQ(Seen(), (std::vector<std::string>{"root.Awake 2", "root.OnEnable 2"}));
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_FALSE(a->children()[0]->activeInHierarchy());
    Seen().clear();
    a->SetActive(true);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"a.Awake 1", "a.OnEnable 1", "a1.Awake 0", "a1.OnEnable 0"}));
    EXPECT_TRUE(root->activeInHierarchy());
}

}  // namespace
