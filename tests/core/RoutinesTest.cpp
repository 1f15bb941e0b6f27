// Timed routines: waits of every kind, time scale 0, nesting, stopping, ending with the owner; Invoke.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "tests/core/TestComponents.h"

using namespace eng;
using coretest::Journal;

namespace {

// An empty component, there because routines are started on a component and belong to it.
struct Host : Component {};

// The host is added to an active object before any frame has run, so tests can start routines on
// it at frame 0. The pointer is valid as long as its object is, and one test below destroys that
// object.
struct Routines : ::testing::Test {
    Routines() {
        Log::SetEcho(false);
        Journal().clear();
        host = engine.CreateObject("host")->AddComponent<Host>();
    }
    Engine engine;
    Host* host = nullptr;
};

// A coroutine copies its parameters into its frame, so the name, taken by value, survives the
// waits. The log is passed by pointer and must outlive the routine. A wait of 0 is skipped
// altogether.
Routine Waiter(std::vector<std::string>* log, std::string name, float scaled, float real) {
    if (scaled > 0) {
        co_await WaitSeconds{scaled};
        log->push_back(name + " scaled");
    }
    if (real > 0) {
        co_await WaitRealSeconds{real};
        log->push_back(name + " real");
    }
}

TEST_F(Routines, ScaledWaitsStallUnderTimeScaleZeroRealWaitsDoNot) {
    std::vector<std::string> log;
    host->StartRoutine(Waiter(&log, "a", 0.1f, 0));
    host->StartRoutine(Waiter(&log, "b", 0, 0.1f));
    Time::SetTimeScale(0);
    for (int i = 0; i < 20; ++i) engine.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"b real"}));
    Time::SetTimeScale(1);
    for (int i = 0; i < 5; ++i) engine.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"b real", "a scaled"}));
}

TEST_F(Routines, RunAtOnceUpToTheFirstWaitAndResumeNextFrame) {
    std::vector<long> frames;
    // The lambda captures nothing and takes its data as a parameter. Captures live in the lambda
    // object, a temporary that is gone after this statement, while parameters are copied into the
    // coroutine frame and can be used after a wait.
    host->StartRoutine([](std::vector<long>* f) -> Routine {
        f->push_back(Time::frameCount());
        co_await NextFrame{};
        f->push_back(Time::frameCount());
        co_await NextFrame{};
        f->push_back(Time::frameCount());
    }(&frames));
    // No step has run yet, so the first part ran inside StartRoutine itself, at frame 0.
    EXPECT_EQ(frames, (std::vector<long>{0}));
    engine.Step(0.016f);
    engine.Step(0.016f);
    EXPECT_EQ(frames, (std::vector<long>{0, 1, 2}));
}

TEST_F(Routines, NestedRoutineResumesItsParentWhenItEnds) {
    std::vector<std::string> log;
    auto child = [](std::vector<std::string>* l) -> Routine {
        l->push_back("child start");
        co_await NextFrame{};
        l->push_back("child end");
    };
    // The child lambda is passed by value too, which keeps a copy in the parent's frame.
    host->StartRoutine([](std::vector<std::string>* l, decltype(child) c) -> Routine {
        l->push_back("parent start");
        co_await c(l);
        l->push_back("parent end");
    }(&log, child));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    engine.Step(0.016f);
    // The child's end and the parent's continuation fall in the same step: the parent does not
    // wait for another frame once its child is done.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
    EXPECT_EQ(engine.scheduler().running(), 0u);
}

// Children that end before their first wait, awaited in a loop: each lets the parent go straight on,
// in the same frame, and the stack stays as deep as for one (a hand-over by nested calls alone would
// overflow it long before the end).
TEST_F(Routines, ALoopOfChildrenThatEndAtOnceRunsInOneFrame) {
    // Being constexpr, this can be read inside the lambda below without a capture.
    constexpr int kChildren = 300000;
    int ran = 0;
    bool parentEnded = false;
    auto quick = [](int* n) -> Routine {
        ++*n;
        // This makes the lambda a coroutine although it has nothing to wait for.
        co_return;
    };
    host->StartRoutine([](int* n, bool* ended, decltype(quick) q) -> Routine {
        for (int i = 0; i < kChildren; ++i) co_await q(n);
        *ended = true;
    }(&ran, &parentEnded, quick));
    // Checked before any step, so the whole loop must have run within StartRoutine.
    EXPECT_EQ(ran, kChildren);
    EXPECT_TRUE(parentEnded) << "ended in the frame it started in";
    engine.Step(0.016f);
    EXPECT_EQ(engine.scheduler().running(), 0u);
}

// Each counter adds one when started and one per frame. a is started, runs one frame and is
// stopped at 2, while b runs a frame longer and reaches 3, which shows that stopping by id leaves
// the owner's other routines alone.
TEST_F(Routines, StopOneStopAllAndEndWithTheOwner) {
    int a = 0, b = 0;
    auto counter = [](int* n) -> Routine {
        while (true) {
            ++*n;
            co_await NextFrame{};
        }
    };
    RoutineId ia = host->StartRoutine(counter(&a));
    host->StartRoutine(counter(&b));
    engine.Step(0.016f);
    host->StopRoutine(ia);
    engine.Step(0.016f);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    host->StopAllRoutines();
    engine.Step(0.016f);
    EXPECT_EQ(b, 3);
    host->StartRoutine(counter(&b));  // runs at once: 4
    engine.Destroy(&host->object());
    engine.Step(0.016f);  // the owner lives to the end of this frame: 5
    engine.Step(0.016f);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(engine.scheduler().running(), 0u);
}

TEST_F(Routines, FixedStepAndEndOfFrameWaits) {
    std::vector<std::string> log;
    host->StartRoutine([](std::vector<std::string>* l) -> Routine {
        co_await WaitFixedStep{};
        l->push_back("fixed " + std::to_string(Time::frameCount()));
        co_await WaitEndOfFrame{};
        l->push_back("end " + std::to_string(Time::frameCount()));
    }(&log));
    // Two steps of 0.01 s are needed to fill one fixed step of 0.02 s. It therefore comes in frame
    // 2, and the end-of-frame wait asked for during it is met in that same frame.
    engine.Step(0.01f);  // no fixed step yet
    EXPECT_TRUE(log.empty());
    engine.Step(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed 2", "end 2"}));
}

TEST_F(Routines, WaitUntilChecksEveryFrame) {
    bool flag = false, done = false;
    host->StartRoutine([](bool* f, bool* d) -> Routine {
        // The condition captures a copy of the pointer, so it reads the caller's flag afresh at
        // each check.
        co_await WaitUntil{[f] { return *f; }};
        *d = true;
    }(&flag, &done));
    engine.Step(0.016f);
    EXPECT_FALSE(done);
    flag = true;
    engine.Step(0.016f);
    EXPECT_TRUE(done);
}

// The method is looked up by its reflected name and called after a delay in scaled time. With a
// delay of 0.05 s, steps of 0.02 s bring the time to 0.02, 0.04 and 0.06, so Ping comes in the
// third step and IsInvoking is true until then.
TEST_F(Routines, InvokeByNameAfterAScaledDelay) {
    auto* r = engine.CreateObject("r")->AddComponent<coretest::Recorder>();
    engine.Step(0.01f);
    Journal().clear();
    r->Invoke("Ping", 0.05f);
    // An unknown name does not throw. It leaves a log entry that contains the name, which is
    // checked below.
    r->Invoke("NoSuchMethod", 0);
    engine.Step(0.02f);
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(r->IsInvoking("Ping"));
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Ping"}));
    EXPECT_FALSE(r->IsInvoking("Ping"));
    // A fatal check, because calling back() on an empty list is undefined.
    ASSERT_FALSE(Log::Entries().empty());
    EXPECT_NE(Log::Entries().back().text.find("NoSuchMethod"), std::string::npos);
    r->Invoke("Ping", 0.01f);
    r->CancelInvoke("Ping");
    // The step is longer than the 0.01 s delay, so Ping would have run here had it not been
    // cancelled.
    engine.Step(0.05f);
    EXPECT_EQ(Journal().size(), 1u);
}

// Asks once, from Update or FixedUpdate, for a delay; notes the frame that asked and the one that resumed.
struct Asker : Component {
    enum class Kind { Scaled, Real, Invoke };
    Kind kind = Kind::Scaled;
    float delay = 0;
    bool fromFixed = false;
    // -1 stands for not yet, both for the test and for the guard in Ask.
    long asked = -1, resumed = -1;
    void Update() override {
        if (!fromFixed) Ask();
    }
    void FixedUpdate() override {
        if (fromFixed) Ask();
    }
    void Hit() { resumed = Time::frameCount(); }
    void Ask() {
        // Update and FixedUpdate come round again in later frames, so without this guard the noted
        // frame would be overwritten and a new delay started.
        if (asked >= 0) return;
        asked = Time::frameCount();
        if (kind == Kind::Invoke) {
            Invoke("Hit", delay);
            return;
        }
        StartRoutine([](Asker* self) -> Routine {
            if (self->kind == Kind::Scaled)
                co_await WaitSeconds{self->delay};
            else
                co_await WaitRealSeconds{self->delay};
            self->Hit();
        }(this));
    }
};
LL_REFLECT_NAMED(Asker, "Asker") {
    r.Base<Component>();
    // Invoke("Hit") finds the method through this registration, so the Invoke cases depend on the
    // name matching.
    r.Method("Hit", &Asker::Hit);
}

// A delay of zero or less still means one frame, exactly. It may not resume within the frame that
// asked, even when asked early in it from FixedUpdate, and it may not slip to the frame after
// next.
TEST_F(Routines, ZeroAndNegativeDelaysResumeOnTheNextFrame) {
    struct Case {
        const char* name;
        Asker::Kind kind;
        float delay;
        bool fromFixed;
    };
    const Case cases[] = {
        {"WaitSeconds(0) from Update", Asker::Kind::Scaled, 0, false},
        {"WaitSeconds(-1) from Update", Asker::Kind::Scaled, -1, false},
        {"WaitSeconds(0) from FixedUpdate", Asker::Kind::Scaled, 0, true},
        {"WaitRealSeconds(0) from Update", Asker::Kind::Real, 0, false},
        {"WaitRealSeconds(0) from FixedUpdate", Asker::Kind::Real, 0, true},
        {"Invoke(0) from Update", Asker::Kind::Invoke, 0, false},
        {"Invoke(-0.5) from Update", Asker::Kind::Invoke, -0.5f, false},
        {"Invoke(0) from FixedUpdate", Asker::Kind::Invoke, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case starts the frame count and the clocks again from zero.
        Engine e;
        e.time().fixedDeltaTime = 0.02f;  // one fixed step per frame
        auto* a = e.CreateObject("asker")->AddComponent<Asker>();
        a->kind = c.kind;
        a->delay = c.delay;
        a->fromFixed = c.fromFixed;
        for (int i = 0; i < 4; ++i) e.Step(0.02f);
        // If the chosen hook had not run, asked would still be -1 and the comparison below would
        // say nothing about delays.
        ASSERT_GE(a->asked, 1);
        EXPECT_EQ(a->resumed, a->asked + 1);
    }
}

TEST_F(Routines, NothingRunsOnBehalfOfADisabledOrDestroyedOwner) {
    // Each case tries to get a routine going at a moment its owner can no longer run one.
    struct Probe : Component {
        // Left empty unless a case fills one in. The hooks test for that first, since calling an
        // empty std::function throws.
        std::function<void(Probe&)> onDisable, onDestroy;
        int* ran = nullptr;  // outlives the component
        // Not a coroutine itself: it passes the pointer to a lambda that is one, so the routine
        // does not touch the Probe after it has started. The first increment comes before the
        // first wait, so a count of 0 proves that the body was not even entered.
        Routine Counting() {
            return [](int* n) -> Routine {
                ++*n;
                co_await NextFrame{};
                ++*n;
            }(ran);
        }
        void OnDisable() override {
            if (onDisable) onDisable(*this);
        }
        void OnDestroy() override {
            if (onDestroy) onDestroy(*this);
        }
    };
    struct Case {
        const char* name;
        std::function<void(Engine&, Probe&)> act;
    };
    const Case cases[] = {
        {"started in OnDisable",
         [](Engine&, Probe& p) {
             p.onDisable = [](Probe& self) { self.StartRoutine(self.Counting()); };
             p.SetEnabled(false);
         }},
        {"started in OnDisable of a destroyed component",
         [](Engine& e, Probe& p) {
             p.onDisable = [](Probe& self) { self.StartRoutine(self.Counting()); };
             // The component's OnDisable is called as part of its destruction at the end of the
             // frame, and that is when this routine is asked for.
             e.Destroy(&p);
         }},
        {"started in OnDestroy",
         [](Engine& e, Probe& p) {
             p.onDestroy = [](Probe& self) { self.StartRoutine(self.Counting()); };
             e.Destroy(&p);
         }},
        {"started on an inactive object",
         [](Engine&, Probe& p) {
             // The component is still enabled here. Its inactive object alone must be enough to
             // keep the routine from running.
             p.object().SetActive(false);
             p.StartRoutine(p.Counting());
         }},
        {"awaited after the routine disabled its owner",
         [](Engine&, Probe& p) {
             // The outer routine is legitimately running when it switches its owner off. The child
             // it awaits afterwards must not begin, and the outer one must not be left waiting for
             // it, or the scheduler would still count it as running.
             p.StartRoutine([](Probe* self) -> Routine {
                 co_await NextFrame{};
                 self->SetEnabled(false);
                 co_await self->Counting();
             }(&p));
         }},
        {"awaited after the routine deactivated its owner's object",
         [](Engine&, Probe& p) {
             p.StartRoutine([](Probe* self) -> Routine {
                 // The same with no wait before it, so the owner goes inactive while StartRoutine
                 // is still on the call stack.
                 self->object().SetActive(false);
                 co_await self->Counting();
             }(&p));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        auto* probe = e.CreateObject("probe")->AddComponent<Probe>();
        int ran = 0;
        // Set before the case acts, since Counting hands this pointer to the routine.
        probe->ran = &ran;
        c.act(e, *probe);
        // The first step covers the destruction at the end of its frame and the resume after
        // NextFrame. The other two would reveal a routine that started late.
        for (int i = 0; i < 3; ++i) e.Step(0.02f);
        EXPECT_EQ(ran, 0);
        EXPECT_EQ(e.scheduler().running(), 0u);
    }
}

}  // namespace

namespace {

// Disabling an owner stops its routines however they came and went before: started, finished and
// swept away, started again, nested, or many at once in one frame's resumes.
TEST_F(Routines, DisablingStopsTheRoutinesAnOwnerHasNowWhateverItHadBefore) {
    // Waits before it counts, so starting it adds nothing and three steps give three ticks.
    auto forever = [](int* ticks) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++*ticks;
        }
    };
    auto once = []() -> Routine { co_await NextFrame{}; };
    // This coroutine reads a capture, so the lambda object has to be alive when its body runs. It
    // is a local of the test and lasts through the loop below.
    auto nested = [forever](int* ticks) -> Routine { co_await forever(ticks); };
    const struct {
        const char* what;
        std::function<void(Routines&, int*)> start;
    } cases[] = {
        {"after an earlier one ended",
         [&](Routines& t, int* ticks) {
             t.host->StartRoutine(once());
             // These steps let the first routine end and leave the scheduler before the second is
             // started on the same owner.
             for (int i = 0; i < 3; ++i) t.engine.Step(0.02f);  // ended and swept away
             t.host->StartRoutine(forever(ticks));
         }},
        {"nested", [&](Routines& t, int* ticks) { t.host->StartRoutine(nested(ticks)); }},
        {"among many ending in the same frame",
         [&](Routines& t, int* ticks) {
             // The fifty end in the first step, the same one in which the endless routine is first
             // resumed, so the owner's routines shrink in number while resumes are under way.
             for (int i = 0; i < 50; ++i) t.host->StartRoutine(once());
             t.host->StartRoutine(forever(ticks));
         }},
    };
    for (const auto& c : cases) {
        int ticks = 0;
        // The cases share one host, and the previous one left it disabled, in which state it could
        // not run a routine.
        host->SetEnabled(true);
        c.start(*this, &ticks);
        for (int i = 0; i < 3; ++i) engine.Step(0.02f);
        // Shows that the routine was really running. Otherwise the check that ticks stop would
        // pass without proving anything.
        ASSERT_GT(ticks, 0) << c.what;
        host->SetEnabled(false);
        const int stopped = ticks;
        for (int i = 0; i < 3; ++i) engine.Step(0.02f);
        EXPECT_EQ(ticks, stopped) << c.what;
        // The routine must be gone from the scheduler, not merely paused. In the nested case that
        // goes for the parent as well as the child.
        EXPECT_EQ(engine.scheduler().running(), 0u) << c.what;
    }
}

}  // namespace
