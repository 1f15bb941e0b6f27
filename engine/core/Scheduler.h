#pragma once
// Runs timed routines and delayed invokes. Each routine belongs to a component; a routine that awaits
// another is its parent and resumes when the child ends. Stopping a routine stops its children.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {

class Component;
struct TimeState;

class Scheduler {
public:
    enum class Wait { None, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until, Async, Child };

    explicit Scheduler(const TimeState& time) : time_(time) {}
    ~Scheduler();

    static Scheduler& Current();

    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopOwner(LiveId owner);
    bool IsRunning(RoutineId id) const;
    size_t running() const;

    void Invoke(Component& owner, std::string method, float delay, float interval);
    void CancelInvoke(LiveId owner, const std::string* method);
    bool IsInvoking(LiveId owner, const std::string& method) const;

    // Frame phases.
    void ResumeFixedStep();
    void ResumeFrame();  // invokes, next-frame, timed, predicate and async waits
    void ResumeEndOfFrame();

    // Called by the awaitables on the routine being run.
    void SetWait(Wait wait, double until = 0, std::function<bool()> predicate = {},
                 std::shared_ptr<class AsyncOperation> op = {});
    // Runs `child` at once as a child of the running routine; false when it ended before its first
    // wait and the parent goes straight on, true when the parent waits for it.
    bool AwaitChild(Routine::handle_type child);
    // The routine has ended: a parent waiting for it continues in the same frame.
    void Finished(uint64_t entry);
    void Failed(uint64_t entry);

private:
    struct Entry {
        uint64_t id = 0;
        Routine::handle_type handle;
        LiveId owner;
        uint64_t parent = 0, child = 0;
        Wait wait = Wait::None;
        double until = 0;
        long frame = 0;  // frame in which it started waiting
        std::function<bool()> predicate;
        std::shared_ptr<class AsyncOperation> op;
        bool done = false;
        bool starting = false;      // running inside its parent's await, up to its first wait
        bool parentGoesOn = false;  // ended while starting: the parent continues without waiting
    };
    struct Invocation {
        LiveId owner;
        std::string method;
        double due;
        float interval;  // < 0: once
        long frame;      // the frame that asked: the first call comes in a later one
        bool cancelled = false;
    };
    Entry* Find(uint64_t id);
    const Entry* Find(uint64_t id) const;
    void Resume(uint64_t id);
    // A template, not a std::function: a test that captures would be allocated on every frame.
    template <class Ready>
    void ResumeWhere(const Ready& ready);
    void Reap();
    void Kill(uint64_t id);
    void MarkDone(Entry& e);

    const TimeState& time_;
    std::map<uint64_t, std::unique_ptr<Entry>> entries_;  // by id: start order
    // The entries (finished or not, until reaped) of each owner, in start order: stopping the
    // routines of an owner looks at its own entries only, and at none for the many owners that
    // have none.
    std::unordered_map<uint64_t, std::vector<uint64_t>> owned_;
    std::vector<uint64_t> finished_;  // entries marked done since the last reap
    static uint64_t OwnerKey(LiveId id) { return uint64_t(id.index) << 32 | id.generation; }
    std::vector<Invocation> invokes_;
    uint64_t nextId_ = 1;
    uint64_t current_ = 0;
    int depth_ = 0;
    std::exception_ptr error_;  // a content error raised inside a routine, rethrown once it suspends
};

}  // namespace eng
