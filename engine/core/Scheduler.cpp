#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {

Scheduler::~Scheduler() {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->second->handle) it->second->handle.destroy();
}

Scheduler& Scheduler::Current() { return Engine::Current().scheduler(); }

Scheduler::Entry* Scheduler::Find(uint64_t id) {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second.get();
}
const Scheduler::Entry* Scheduler::Find(uint64_t id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second.get();
}

RoutineId Scheduler::Start(Component& owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->handle = handle;
    entry->owner = owner.liveId();
    handle.promise().scheduler = this;
    handle.promise().entry = entry->id;
    const uint64_t id = entry->id;
    owned_[OwnerKey(entry->owner)].push_back(id);
    entries_.emplace(id, std::move(entry));
    Resume(id);  // runs at once up to its first wait
    return {id};
}

void Scheduler::Resume(uint64_t id) {
    Entry* e = Find(id);
    if (!e || e->done || !e->handle) return;
    const uint64_t saved = current_;
    current_ = id;
    e->wait = Wait::None;
    ++depth_;
    e->handle.resume();
    --depth_;
    current_ = saved;
    if (depth_ == 0) Reap();
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void Scheduler::SetWait(Wait wait, double until, std::function<bool()> predicate, std::shared_ptr<AsyncOperation> op) {
    Entry* e = Find(current_);
    if (!e) return;
    e->wait = wait;
    e->until = until;
    e->frame = time_.frameCount;
    e->predicate = std::move(predicate);
    e->op = std::move(op);
}

// Coroutines hand over by plain calls, not by returning the next handle from await_suspend
// (symmetric transfer): that needs tail calls, which WebAssembly has only as an optional feature.
// A child that ends before its first wait lets its parent go on without suspending, so a loop of
// such children does not deepen the stack.
bool Scheduler::AwaitChild(Routine::handle_type child) {
    Entry* parent = Find(current_);
    // A routine whose owner was disabled or destroyed while it ran on (stopped, not yet suspended)
    // starts nothing more: the child never runs, and the parent stays suspended until reaped.
    if (!parent || parent->done) {
        child.destroy();
        return true;
    }
    auto entry = std::make_unique<Entry>();
    const uint64_t id = entry->id = nextId_++;
    entry->handle = child;
    entry->owner = parent->owner;
    entry->parent = parent->id;
    entry->starting = true;
    parent->child = id;
    parent->wait = Wait::Child;
    child.promise().scheduler = this;
    child.promise().entry = id;
    current_ = id;
    owned_[OwnerKey(entry->owner)].push_back(id);
    entries_.emplace(id, std::move(entry));
    child.resume();  // the child runs now
    Entry* e = Find(id);
    if (!e) return true;
    e->starting = false;
    return !std::exchange(e->parentGoesOn, false);
}

void Scheduler::Finished(uint64_t id) {
    Entry* e = Find(id);
    if (!e) return;
    MarkDone(*e);
    if (error_) return;  // a content error is on its way out: nothing goes on
    if (!e->parent) return;
    Entry* p = Find(e->parent);
    if (!p || p->done || p->wait != Wait::Child || p->child != id) return;
    p->child = 0;
    p->wait = Wait::None;
    current_ = p->id;
    if (e->starting)
        e->parentGoesOn = true;  // AwaitChild returns to the parent, which never suspended
    else
        p->handle.resume();  // the parent continues in the same frame
}

void Scheduler::Failed(uint64_t id) {
    // Called from the routine's unhandled_exception, so the exception is the current one. A content
    // error stops the program like one raised anywhere else: it leaves the scheduler once the
    // routine has suspended. Anything else ends the routine with a message.
    std::exception_ptr ex = std::current_exception();
    try {
        std::rethrow_exception(ex);
    } catch (const ContentError&) {
        if (!error_) error_ = ex;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine ended with an exception");
    }
    if (Entry* e = Find(id)) MarkDone(*e);
}

void Scheduler::Kill(uint64_t id) {
    Entry* e = Find(id);
    if (!e || e->done) return;
    if (e->child) Kill(e->child);
    MarkDone(*e);
}

void Scheduler::MarkDone(Entry& e) {
    if (e.done) return;
    e.done = true;
    finished_.push_back(e.id);
}

void Scheduler::Stop(RoutineId id) {
    Kill(id.value);
    if (depth_ == 0) Reap();
}

void Scheduler::StopOwner(LiveId owner) {
    auto own = owned_.find(OwnerKey(owner));
    if (own == owned_.end()) return;
    bool stopped = false;
    for (uint64_t id : own->second)
        if (Entry* e = Find(id); e && !e->done) {
            MarkDone(*e);
            stopped = true;
        }
    if (stopped && depth_ == 0) Reap();
}

bool Scheduler::IsRunning(RoutineId id) const {
    const Entry* e = Find(id.value);
    return e && !e->done;
}

size_t Scheduler::running() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e.second->done; }));
}

void Scheduler::Reap() {
    // Only the entries that ended since the last reap are looked at, so that starting or stopping
    // many routines in one frame costs each of them its own entries, not a walk of all the others.
    if (finished_.empty()) return;
    std::vector<uint64_t> ids;
    ids.swap(finished_);
    std::sort(ids.begin(), ids.end());
    std::vector<std::unique_ptr<Entry>> dead;
    for (uint64_t id : ids) {
        auto it = entries_.find(id);
        if (it == entries_.end() || !it->second->done) continue;
        if (auto o = owned_.find(OwnerKey(it->second->owner)); o != owned_.end()) {
            std::erase(o->second, id);
            if (o->second.empty()) owned_.erase(o);
        }
        dead.push_back(std::move(it->second));
        entries_.erase(it);
    }
    // Children are destroyed before their parents (a parent's frame never owns a live child frame),
    // and children have larger ids than their parents: destroy newest first.
    for (auto d = dead.rbegin(); d != dead.rend(); ++d)
        if ((*d)->handle) (*d)->handle.destroy();
}

template <class Ready>
void Scheduler::ResumeWhere(const Ready& ready) {
    std::vector<uint64_t> due;
    for (const auto& [id, e] : entries_)
        if (!e->done && ready(*e)) due.push_back(id);
    {
        // One sweep for finished routines after them all, not one after each: held at depth one,
        // whichever way the loop ends (a content error leaves through it too).
        struct Hold {
            int& depth;
            explicit Hold(int& d) : depth(d) { ++depth; }
            ~Hold() { --depth; }
        } hold(depth_);
        for (uint64_t id : due) {
            Entry* e = Find(id);
            if (e && !e->done && ready(*e)) Resume(id);
        }
    }
    Reap();
}

void Scheduler::ResumeFixedStep() {
    ResumeWhere([](const Entry& e) { return e.wait == Wait::FixedStep; });
}

void Scheduler::ResumeFrame() {
    // Invokes first, in the order they fall due.
    const double now = time_.time;
    std::vector<size_t> dueInvokes;
    for (size_t i = 0; i < invokes_.size(); ++i)
        if (!invokes_[i].cancelled && invokes_[i].frame < time_.frameCount && invokes_[i].due <= now + 1e-5)
            dueInvokes.push_back(i);
    std::stable_sort(dueInvokes.begin(), dueInvokes.end(),
                     [&](size_t a, size_t b) { return invokes_[a].due < invokes_[b].due; });
    std::vector<Invocation> calls;
    for (size_t i : dueInvokes) {
        calls.push_back(invokes_[i]);
        if (invokes_[i].interval >= 0)
            invokes_[i].due += std::max(invokes_[i].interval, 1e-4f);
        else
            invokes_[i].cancelled = true;
    }
    std::erase_if(invokes_, [](const Invocation& v) { return v.cancelled; });
    for (const auto& call : calls) {
        auto* c = static_cast<Component*>(LiveRegistry::Get(call.owner));
        if (!c) continue;
        const ClassInfo* info = c->GetClass();
        const MethodInfo* m = info ? info->FindMethod(call.method) : nullptr;
        if (!m) {
            Log::Warning("Invoke: no method \"" + call.method + "\" on " +
                         (info ? info->name : std::string("component")));
            continue;
        }
        m->call(info->fromComponent(c), MethodArg{});
    }

    const long frame = time_.frameCount;
    const double t = time_.time, rt = time_.unscaledTime;
    ResumeWhere([&](const Entry& e) {
        switch (e.wait) {
            case Wait::NextFrame:
                return e.frame < frame;
            // Waits are given in float seconds; a few microseconds of slack absorb their rounding.
            // A timed wait never ends in the frame that asked for it: zero or less means next frame.
            case Wait::Seconds:
                return e.frame < frame && t >= e.until - 1e-5;
            case Wait::RealSeconds:
                return e.frame < frame && rt >= e.until - 1e-5;
            case Wait::Until:
                return e.predicate && e.predicate();
            case Wait::Async:
                return !e.op || e.op->isDone;
            default:
                return false;
        }
    });
}

void Scheduler::ResumeEndOfFrame() {
    ResumeWhere([](const Entry& e) { return e.wait == Wait::EndOfFrame; });
}

void Scheduler::Invoke(Component& owner, std::string method, float delay, float interval) {
    // A delay of zero or less calls on the next frame, never in the frame that asked.
    invokes_.push_back(
        {owner.liveId(), std::move(method), time_.time + std::max(0.0f, delay), interval, time_.frameCount});
}

void Scheduler::CancelInvoke(LiveId owner, const std::string* method) {
    for (auto& v : invokes_)
        if (v.owner == owner && (!method || v.method == *method)) v.cancelled = true;
}

bool Scheduler::IsInvoking(LiveId owner, const std::string& method) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const Invocation& v) { return !v.cancelled && v.owner == owner && v.method == method; });
}

// ---- awaitables -----------------------------------------------------------------------------------

void Routine::FinalAwaiter::await_suspend(handle_type h) noexcept {
    auto& p = h.promise();
    if (p.scheduler) p.scheduler->Finished(p.entry);
}

void Routine::promise_type::unhandled_exception() {
    if (scheduler) scheduler->Failed(entry);
}

bool Routine::Awaiter::await_suspend(co::coroutine_handle<>) { return Scheduler::Current().AwaitChild(child); }

void NextFrame::await_suspend(co::coroutine_handle<>) const {
    Scheduler::Current().SetWait(Scheduler::Wait::NextFrame);
}
void WaitSeconds::await_suspend(co::coroutine_handle<>) const {
    Scheduler::Current().SetWait(Scheduler::Wait::Seconds, Engine::Current().time().time + seconds);
}
void WaitRealSeconds::await_suspend(co::coroutine_handle<>) const {
    Scheduler::Current().SetWait(Scheduler::Wait::RealSeconds, Engine::Current().time().unscaledTime + seconds);
}
void WaitFixedStep::await_suspend(co::coroutine_handle<>) const {
    Scheduler::Current().SetWait(Scheduler::Wait::FixedStep);
}
void WaitEndOfFrame::await_suspend(co::coroutine_handle<>) const {
    Scheduler::Current().SetWait(Scheduler::Wait::EndOfFrame);
}
void WaitUntil::await_suspend(co::coroutine_handle<>) const {
    Scheduler::Current().SetWait(Scheduler::Wait::Until, 0, predicate);
}
bool WaitAsync::await_ready() const { return !op || op->isDone; }
void WaitAsync::await_suspend(co::coroutine_handle<>) const {
    Scheduler::Current().SetWait(Scheduler::Wait::Async, 0, {}, op);
}

}  // namespace eng
