// Hook order and rules: Awake on first activation, Start once before the first Update (the frame after
// creation), OnEnable/OnDisable on every change, disabling stops Update and routines, destruction at the
// end of the frame with handles reading null afterwards.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/core/TestComponents.h"

using namespace eng;
using coretest::Journal;
using coretest::Recorder;

namespace {

struct Hooks : ::testing::Test {
    Hooks() {
        Log::SetEcho(false);
        Journal().clear();
    }
    Engine engine;
    void Frame() { engine.Step(1.0f / 60); }
};

TEST_F(Hooks, InactiveObjectIsNotAwokenUntilActivated) {
    Object* o = engine.CreateObject("o");
    o->SetActive(false);
    Recorder* r = o->AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(r->updates, 0);
    o->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frame();
    EXPECT_EQ(Journal().back(), "r.Start");
    EXPECT_EQ(r->updates, 1);
}

TEST_F(Hooks, ChildOfInactiveParentWakesWithTheParent) {
    Object* parent = engine.CreateObject("p");
    parent->SetActive(false);
    Object* child = engine.CreateObject("c", &parent->transform());
    child->AddComponent<Recorder>();
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_TRUE(Journal().empty());
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(Hooks, StartRunsOnceTheFrameAfterCreation) {
    // A spawner creates a component during Update of frame 1; its Start comes in frame 2, once.
    struct Spawner : Component {
        Recorder* made = nullptr;
        void Update() override {
            if (!made) made = Engine::Current().CreateObject("spawned")->AddComponent<Recorder>();
        }
    };
    Object* o = engine.CreateObject("spawner");
    auto* s = o->AddComponent<Spawner>();
    Frame();
    ASSERT_NE(s->made, nullptr);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    EXPECT_EQ(s->made->updates, 0);
    Frame();
    EXPECT_EQ(Journal().back(), "r.Start");
    EXPECT_EQ(s->made->updates, 1);
    s->made->SetEnabled(false);
    s->made->SetEnabled(true);
    Frame();
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Start"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.OnEnable"), 2);
}

TEST_F(Hooks, DisabledComponentAwakesButDoesNotStartUntilEnabled) {
    Object* o = engine.CreateObject("o");
    o->SetActive(false);
    Recorder* r = o->AddComponent<Recorder>();
    r->SetEnabled(false);
    o->SetActive(true);
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake"}));
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start"}));
    EXPECT_EQ(r->updates, 1);
}

TEST_F(Hooks, DisablingStopsUpdateAndRoutines) {
    struct Ticker : Component {
        int ticks = 0;
        void Begin() {
            StartRoutine([](Ticker* self) -> Routine {
                while (true) {
                    ++self->ticks;
                    co_await NextFrame{};
                }
            }(this));
        }
    };
    Object* o = engine.CreateObject("o");
    Recorder* r = o->AddComponent<Recorder>();
    auto* t = o->AddComponent<Ticker>();
    t->Begin();
    Frame();
    Frame();
    EXPECT_EQ(r->updates, 2);
    EXPECT_EQ(t->ticks, 3);  // once at start, then once per frame
    r->SetEnabled(false);
    t->SetEnabled(false);
    Frame();
    Frame();
    EXPECT_EQ(r->updates, 2);
    EXPECT_EQ(t->ticks, 3);
    EXPECT_EQ(engine.scheduler().running(), 0u);
    t->SetEnabled(true);  // routines do not come back by themselves
    Frame();
    EXPECT_EQ(t->ticks, 3);
    // Deactivating the object also stops them.
    t->Begin();
    o->SetActive(false);
    Frame();
    EXPECT_EQ(t->ticks, 4);
}

TEST_F(Hooks, DestructionAtTheEndOfTheFrameAndHandlesReadNull) {
    struct Killer : Component {
        Object* victim = nullptr;
        bool stillThereAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            Engine::Current().Destroy(victim);
            stillThereAfterDestroy = victim->GetComponent<Recorder>() != nullptr;
            victim = nullptr;
        }
    };
    Object* victim = engine.CreateObject("victim");
    Engine::Current().CreateObject("child", &victim->transform())->AddComponent<Recorder>()->label = "child";
    Handle<Object> h = victim;
    Handle<Recorder> hr = victim->AddComponent<Recorder>();
    auto* k = engine.CreateObject("killer")->AddComponent<Killer>();
    k->victim = victim;
    Frame();
    EXPECT_TRUE(k->stillThereAfterDestroy);  // the object lives until the frame ends
    EXPECT_FALSE(h);
    EXPECT_FALSE(hr);
    EXPECT_EQ(h.get(), nullptr);
    // Every component of the subtree is disabled (top down) before any is destroyed.
    std::vector<std::string> tail(Journal().end() - 4, Journal().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"r.OnDisable", "child.OnDisable", "r.OnDestroy", "child.OnDestroy"}));
}

TEST_F(Hooks, DelayedDestroyWaitsForScaledTime) {
    Object* o = engine.CreateObject("o");
    Handle<Object> h = o;
    engine.Destroy(o, 0.1f);
    for (int i = 0; i < 5; ++i) Frame();  // 0.083 s
    EXPECT_TRUE(h);
    Frame();
    Frame();
    EXPECT_FALSE(h);
}

TEST_F(Hooks, EnableAndDisableOnEveryChange) {
    Object* parent = engine.CreateObject("p");
    Object* o = engine.CreateObject("o", &parent->transform());
    o->AddComponent<Recorder>();
    Journal().clear();
    parent->SetActive(false);
    parent->SetActive(true);
    o->SetActive(false);
    o->SetActive(false);  // no change, no hook
    o->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
}

TEST_F(Hooks, FixedStepsAccumulateScaledTime) {
    Recorder* r = engine.CreateObject("o")->AddComponent<Recorder>();
    engine.Step(0.0001f);  // Start
    r->fixedUpdates = 0;
    engine.time().fixedAccumulator = 0;
    engine.Step(0.05f);
    EXPECT_EQ(r->fixedUpdates, 2);
    EXPECT_NEAR(engine.time().fixedAccumulator, 0.01, 1e-6);
    engine.Step(0.01f);  // the carried 0.01 s completes a step
    EXPECT_EQ(r->fixedUpdates, 3);
    Time::SetTimeScale(0);
    engine.Step(0.5f);
    EXPECT_EQ(r->fixedUpdates, 3);
    Time::SetTimeScale(2);
    engine.Step(0.02f);
    EXPECT_EQ(r->fixedUpdates, 5);
}

TEST_F(Hooks, TimeScaleZeroPausesScaledTimeOnly) {
    engine.Step(0.1f);
    Time::SetTimeScale(0);
    engine.Step(0.1f);
    EXPECT_FLOAT_EQ(Time::time(), 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.2f);
    EXPECT_EQ(Time::frameCount(), 2);
}

}  // namespace

// A component switched off and on by another one's hook while that hook's pass runs: it misses the
// rest of this pass and runs once per pass from the next frame, however many times it was switched.
TEST_F(Hooks, SwitchingDuringAPassTakesEffectFromTheNextFrame) {
    enum class Pass { Update, Fixed, Late };
    struct Switcher : Component {
        Recorder* target = nullptr;
        Pass pass = Pass::Update;
        std::vector<bool> states;  // applied in turn, once, the next time the chosen hook runs
        void Apply(Pass now) {
            if (now != pass) return;
            for (bool on : states) target->SetEnabled(on);
            states.clear();
        }
        void Update() override { Apply(Pass::Update); }
        void FixedUpdate() override { Apply(Pass::Fixed); }
        void LateUpdate() override { Apply(Pass::Late); }
    };
    struct Case {
        std::vector<bool> states;
        int inThisFrame, inNextFrame;
    };
    const std::vector<Case> cases = {
        {{false}, 0, 0},
        {{false, true}, 0, 1},
        {{false, true, false}, 0, 0},
        {{false, true, false, true}, 0, 1},
        {{false, true, false, true, false, true}, 0, 1},
    };
    for (Pass pass : {Pass::Update, Pass::Fixed, Pass::Late})
        for (const Case& c : cases) {
            Engine e;
            const float dt = e.time().fixedDeltaTime;                 // one fixed step per frame
            auto* s = e.CreateObject("s")->AddComponent<Switcher>();  // earlier in every list
            Recorder* r = e.CreateObject("r")->AddComponent<Recorder>();
            s->target = r;
            s->pass = pass;
            e.Step(dt);
            auto count = [&] {
                return pass == Pass::Update ? r->updates : pass == Pass::Fixed ? r->fixedUpdates : r->lateUpdates;
            };
            const int before = count();
            ASSERT_EQ(before, 1);
            s->states = c.states;
            e.Step(dt);
            const int afterSwitch = count();
            e.Step(dt);
            SCOPED_TRACE("pass " + std::to_string(int(pass)) + ", " + std::to_string(c.states.size()) + " switches");
            EXPECT_EQ(afterSwitch - before, c.inThisFrame);
            EXPECT_EQ(count() - afterSwitch, c.inNextFrame);
        }
}
