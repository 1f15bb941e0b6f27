#pragma once
// Timed routines as C++20 coroutines, owned by a component and run by the engine's scheduler.
//
//   eng::Routine Blink() {
//       while (true) {
//           co_await eng::WaitSeconds{0.5f};
//           light->SetEnabled(!light->enabled());
//       }
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait. Waits: NextFrame, WaitSeconds (scaled time),
// WaitRealSeconds (unscaled), WaitFixedStep, WaitEndOfFrame, WaitUntil(predicate), an AsyncOperation,
// or another Routine (resumes when that one ends).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Coroutine.h"

namespace eng {

class Scheduler;
class AsyncOperation;

struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

class Routine {
public:
    struct promise_type;
    using handle_type = co::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(handle_type h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        Scheduler* scheduler = nullptr;
        uint64_t entry = 0;
    };

    Routine() = default;
    explicit Routine(handle_type h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Awaiting a routine from another runs it as a child of the awaiting one.
    struct Awaiter {
        handle_type child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(co::coroutine_handle<> parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

    handle_type Release() { return std::exchange(handle_, {}); }
    bool valid() const { return bool(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    handle_type handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};
struct WaitFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};
// Awaitables that own something have constructors: GCC 12 destroys a braced aggregate temporary
// twice when it is the operand of co_await, which would release what it holds twice.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(co::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};
struct WaitAsync {
    explicit WaitAsync(std::shared_ptr<AsyncOperation> o) : op(std::move(o)) {}
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const;
    void await_suspend(co::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

}  // namespace eng
