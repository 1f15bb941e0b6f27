#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdlib>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Clone.h"
#include "engine/core/Content.h"
#include "engine/core/FileExchange.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
enum { kUpdate = 0, kLate = 1, kFixed = 2 };
}  // namespace

struct Engine::PendingLoad {
    int buildIndex = -1;
    std::string asset;  // scene asset name
};

struct Engine::AsyncLoad {
    std::shared_ptr<AsyncOperation> op;
    int buildIndex = -1;
    std::unique_ptr<SceneBuilder> builder;
    long builtFrame = -1;  // the frame in which building finished
};

Engine::Engine() : scheduler_(time_) {
    previous_ = g_current;
    g_current = this;
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    persistent_->persistent = true;
    active_ = &CreateScene("Untitled");
}

Engine::~Engine() {
    g_current = this;
    UnloadScenes();
    active_ = persistent_.get();  // what a last OnDestroy creates goes with the persistent root
    TearDownScene(*persistent_);
    active_ = nullptr;
    asyncLoads_.clear();
    systemOrder_.clear();
    systems_.clear();
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

namespace {
// "eng::PhysicsWorld" -> "PhysicsWorld".
std::string PlainTypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && d ? d.get() : mangled;
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace

double Engine::ProfileClock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Engine::AddToOrder(System& system, int order, const char* typeName) {
    auto at = std::upper_bound(systemOrder_.begin(), systemOrder_.end(), order,
                               [](int o, const OrderedSystem& s) { return o < s.order; });
    systemOrder_.insert(at, OrderedSystem{order, &system, PlainTypeName(typeName)});
    ++systemOrderVersion_;
}

std::vector<System*> Engine::systemsInOrder() const {
    std::vector<System*> out;
    for (const auto& s : systemOrder_) out.push_back(s.system);
    return out;
}

Scene& Engine::activeScene() { return *active_; }

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    return *scenes_.back();
}

std::vector<Object*> Scene::GetRootObjects() const {
    std::vector<Object*> out;
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

// ---- frame ----------------------------------------------------------------------------------------

void Engine::Step(float dt) {
    g_current = this;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    input_.BeginFrame();
    // Files the player handed over since the last frame (an import) arrive before anything runs.
    FileExchange::RunDeliveries();
    Timed("Starts", [&] { RunStarts(); });

    // Fixed steps accumulate scaled time; the small tolerance keeps 0.04 s at 0.02 s steps at two.
    t.fixedAccumulator += t.deltaTime;
    while (t.fixedDeltaTime > 0 && t.fixedAccumulator >= t.fixedDeltaTime - 1e-7) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        Timed("FixedUpdate", [&] { RunList(kFixed); });
        ForEachSystem([&](System& s) { s.FixedStep(t.fixedDeltaTime); });
        t.inFixedStep = false;
        scheduler_.ResumeFixedStep();
    }
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;

    Timed("Update", [&] { RunList(kUpdate); });
    Timed("Routines", [&] {
        scheduler_.ResumeFrame();
        StepAsyncLoads();
    });
    ForEachSystem([&](System& s) { s.Animate(t.deltaTime); });
    Timed("LateUpdate", [&] { RunList(kLate); });
    ForEachSystem([&](System& s) { s.Render(); });
    Timed("Routines", [&] { scheduler_.ResumeEndOfFrame(); });
    ForEachSystem([&](System& s) { s.EndFrame(); });
    Timed("Destroys and loads", [&] {
        ProcessDestroys();
        ProcessLoads();
    });
    ForEachSystem([&](System& s) { s.Settle(); });
}

void Engine::RunStarts() {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& h : queue) {
        Component* c = h.get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->running_ || c->destroyQueued_) continue;  // a disabled one starts once enabled
        c->started_ = true;
        c->Start();
        if (c->running_) Schedule(*c);
    }
}

void Engine::RunList(int list) {
    auto& items = lists_[list];
    {
        // Components scheduled during the pass wait in added_ (they run next frame), so the list's
        // storage stays put and the loop keeps its pointer in a register instead of reloading it
        // after every call. Removals only clear their entry. The guard ends the pass however it
        // ends: an error raised by a hook leaves through it too.
        struct Pass {
            Engine& e;
            std::vector<Component*>& items;
            Pass(Engine& engine, int list) : e(engine), items(engine.lists_[list]) { e.running_ = list; }
            ~Pass() {
                e.running_ = -1;
                items.insert(items.end(), e.added_.begin(), e.added_.end());
                e.added_.clear();
            }
        } pass(*this, list);
        Component* const* const first = items.data();
        const size_t n = items.size();
        // One loop per hook, so the per-item work is a load, a test and the virtual call.
        switch (list) {
            case kUpdate:
                // Components of one class lie in order in their pools, and the transforms' placements
                // in order in their records: the processor's own prefetching follows both streams.
                for (size_t i = 0; i < n; ++i)
                    if (Component* c = first[i]) c->Update();
                break;
            case kLate:
                for (size_t i = 0; i < n; ++i)
                    if (Component* c = first[i]) c->LateUpdate();
                break;
            default:
                for (size_t i = 0; i < n; ++i)
                    if (Component* c = first[i]) c->FixedUpdate();
                break;
        }
    }
    if (listDirty_[list]) {
        size_t w = 0;
        for (size_t r = 0; r < items.size(); ++r) {
            if (!items[r]) continue;
            items[r]->slots_[list] = int(w);
            items[w++] = items[r];
        }
        items.resize(w);
        listDirty_[list] = false;
    }
}

void Engine::Schedule(Component& c) {
    // A class without reflection (a test's local helper) gets every per-frame hook.
    const ClassInfo* info = c.class_;
    const bool wants[3] = {!info || info->hooks.update, !info || info->hooks.lateUpdate,
                           !info || info->hooks.fixedUpdate};
    for (int k = 0; k < 3; ++k) {
        if (!wants[k] || c.slots_[k] >= 0) continue;
        // Its slot is where it lands once the running pass appends added_.
        c.slots_[k] = int(lists_[k].size() + (k == running_ ? added_.size() : 0));
        (k == running_ ? added_ : lists_[k]).push_back(&c);
    }
}

void Engine::Unschedule(Component& c) {
    for (int k = 0; k < 3; ++k) {
        if (c.slots_[k] < 0) continue;
        const size_t slot = size_t(c.slots_[k]);
        if (k == running_ && slot >= lists_[k].size())
            added_[slot - lists_[k].size()] = nullptr;
        else
            lists_[k][slot] = nullptr;
        c.slots_[k] = -1;
        listDirty_[k] = true;
    }
}

void Engine::ActivateComponent(Component& c) {
    if (c.destroyQueued_ || !c.object_->activeInHierarchy_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        if (c.destroyQueued_ || !c.object_->activeInHierarchy_) return;
    }
    if (!c.enabled_ || c.running_) return;
    c.running_ = true;
    c.OnEnable();
    if (!c.running_) return;
    if (c.started_) {
        Schedule(c);
    } else if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
}

void Engine::DeactivateComponent(Component& c) {
    if (!c.running_) return;
    c.running_ = false;
    Unschedule(c);
    scheduler_.StopOwner(c.liveId());
    c.deactivating_ = true;
    c.OnDisable();
    c.deactivating_ = false;
}

// ---- objects --------------------------------------------------------------------------------------

Object* Engine::AddRoot(Scene& scene, std::unique_ptr<Object> root) {
    Object* raw = root.get();
    raw->parent_ = nullptr;
    raw->Walk(true, [&](const Object& o) {
        const_cast<Object&>(o).scene_ = &scene;
        return true;
    });
    scene.roots_.push_back(std::move(root));
    raw->RefreshActive(true);
    return raw;
}

Object* Engine::Place(std::unique_ptr<Object> obj, Transform* parent, const std::function<void(Transform&)>& place) {
    Object* raw = obj.get();
    if (parent && !parent->object().scene_) {
        // Under a detached parent (a hierarchy being built in code): stays detached, no hooks.
        parent->object().AddDetachedChild(std::move(obj));
        if (place) place(raw->transform());
        return raw;
    }
    Object* p = parent ? &parent->object() : nullptr;
    raw->parent_ = p;
    Scene* scene = p ? p->scene_ : &activeScene();
    raw->Walk(true, [&](const Object& o) {
        const_cast<Object&>(o).scene_ = scene;
        return true;
    });
    (p ? p->children_ : scene->roots_).push_back(std::move(obj));
    raw->transform().MarkDirty();
    if (place) place(raw->transform());  // placed before any hook sees it
    raw->RefreshActive(p ? p->activeInHierarchy_ : true);
    return raw;
}

Object* Engine::CreateObject(std::string name, Transform* parent) {
    return Place(std::make_unique<Object>(std::move(name)), parent, {});
}

Object* Engine::Instantiate(const Object& source, Transform* parent, bool worldPositionStays) {
    const Vec3 wp = source.transform().position();
    const Quat wr = source.transform().rotation();
    // A root copy, or one asked to keep its world placement, takes the source's world placement;
    // otherwise the source's local placement is kept relative to the new parent.
    const bool world = worldPositionStays || !parent || !parent->object().scene_;
    return Place(CloneHierarchy(source), parent, [&](Transform& t) {
        if (world) t.SetPositionAndRotation(wp, wr);
    });
}

Object* Engine::Instantiate(const Object& source, const Vec3& position, const Quat& rotation, Transform* parent) {
    return Place(CloneHierarchy(source), parent, [&](Transform& t) { t.SetPositionAndRotation(position, rotation); });
}

void Engine::Destroy(Object* object, float delay) {
    if (!object) return;
    destroyQueue_.push_back({object->liveId(), delay > 0 ? time_.time + delay : 0});
}

void Engine::Destroy(Component* component, float delay) {
    if (!component) return;
    if (component == &component->object().transform()) {
        Log::Error("Destroy: a transform cannot be destroyed; destroy its object instead");
        return;
    }
    destroyQueue_.push_back({component->liveId(), delay > 0 ? time_.time + delay : 0});
}

void Engine::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    if (object->parent_) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + object->Path());
        return;
    }
    Scene* from = object->scene_;
    if (!from || from == persistent_.get()) return;
    auto& roots = from->roots_;
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (it->get() != object) continue;
        auto owned = std::move(*it);
        roots.erase(it);
        owned->Walk(true, [&](const Object& o) {
            const_cast<Object&>(o).scene_ = persistent_.get();
            return true;
        });
        persistent_->roots_.push_back(std::move(owned));
        return;
    }
}

void Engine::ProcessDestroys() {
    // Destroying may queue more (OnDestroy hooks); a bounded number of passes keeps a loop from hanging.
    for (int pass = 0; pass < 16 && !destroyQueue_.empty(); ++pass) {
        std::vector<Doomed> now, later;
        for (const auto& d : destroyQueue_) (d.at <= time_.time + 1e-5 ? now : later).push_back(d);
        destroyQueue_ = std::move(later);
        if (now.empty()) break;
        for (const auto& d : now) {
            Live* target = LiveRegistry::Get(d.target);
            if (!target) continue;
            if (auto* o = dynamic_cast<Object*>(target))
                DestroyNow(o);
            else if (auto* c = dynamic_cast<Component*>(target))
                DestroyNow(c);
        }
    }
}

void Engine::TearDown(Object& o, bool hooks) {
    // The subtree as it is now: hooks may create objects under it (they go with it, never woken) or
    // elsewhere, and must not disturb this walk.
    std::vector<Object*> nodes;
    o.Walk(true, [&](const Object& node) {
        nodes.push_back(const_cast<Object*>(&node));
        return true;
    });
    // Disable the whole subtree first, then destroy: OnDisable always comes before OnDestroy.
    for (Object* n : nodes) {
        n->destroyQueued_ = true;
        n->activeInHierarchy_ = false;
        for (size_t i = 0; i < n->components_.size(); ++i) {
            Component* c = n->components_[i].get();
            if (!c) continue;
            if (hooks) {
                DeactivateComponent(*c);
            } else if (c->running_) {
                c->running_ = false;
                Unschedule(*c);
            }
        }
    }
    for (Object* n : nodes) {
        for (size_t i = 0; i < n->components_.size(); ++i) {
            Component* c = n->components_[i].get();
            if (!c) continue;
            c->destroyQueued_ = true;
            scheduler_.StopOwner(c->liveId());
            scheduler_.CancelInvoke(c->liveId(), nullptr);
            if (hooks && c->awoken_) c->OnDestroy();
            Unschedule(*c);
        }
    }
}

void Engine::TearDownScene(Scene& scene) {
    // OnDisable and OnDestroy may create objects while the scene goes; they land among its roots
    // (unless moved to the persistent root) and go in the next pass. A scene whose hooks keep
    // creating objects is cut off after a bounded number of passes, its last objects without hooks.
    constexpr int kPasses = 16;
    for (int pass = 0; !scene.roots_.empty(); ++pass) {
        auto roots = std::move(scene.roots_);
        scene.roots_.clear();
        const bool hooks = pass < kPasses;
        if (!hooks)
            Log::Error("Scene \"" + scene.name + "\": objects kept being created while it was unloaded; " +
                       "the last ones were removed without their OnDisable/OnDestroy");
        for (auto& r : roots) TearDown(*r, hooks);
    }
}

void Engine::DestroyNow(Object* o) {
    if (o->destroyQueued_) return;
    TearDown(*o);
    std::vector<std::unique_ptr<Object>>* list = nullptr;
    if (o->parent_)
        list = &o->parent_->children_;
    else if (o->scene_)
        list = &o->scene_->roots_;
    if (!list) return;
    for (auto it = list->begin(); it != list->end(); ++it)
        if (it->get() == o) {
            auto doomed = std::move(*it);
            list->erase(it);
            break;  // doomed goes out of scope here: the subtree is freed, handles read null
        }
}

void Engine::DestroyNow(Component* c) {
    if (c->destroyQueued_) return;
    DeactivateComponent(*c);
    c->destroyQueued_ = true;
    scheduler_.StopOwner(c->liveId());
    scheduler_.CancelInvoke(c->liveId(), nullptr);
    if (c->awoken_) c->OnDestroy();
    Unschedule(*c);
    auto& comps = c->object_->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            auto doomed = std::move(*it);
            comps.erase(it);
            break;
        }
}

// ---- finds ----------------------------------------------------------------------------------------

Object* Engine::Find(std::string_view path) const {
    // "A/B/C" is a path from a root; a plain name matches any active object with that name.
    const bool isPath = path.find('/') != std::string_view::npos;
    Object* found = nullptr;
    if (isPath) {
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        ForEachObject(false, [&](const Object& o) {
            if (!o.parent() && o.name == rootName) {
                if (Object* c = o.FindChild(path.substr(slash + 1)); c && c->activeInHierarchy()) found = c;
            }
            return found == nullptr;
        });
        return found;
    }
    ForEachObject(false, [&](const Object& o) {
        if (o.name == path) found = const_cast<Object*>(&o);
        return found == nullptr;
    });
    return found;
}

Object* Engine::FindWithTag(std::string_view tag) const {
    Object* found = nullptr;
    ForEachObject(false, [&](const Object& o) {
        if (o.tag == tag) found = const_cast<Object*>(&o);
        return found == nullptr;
    });
    return found;
}

std::vector<Object*> Engine::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    ForEachObject(false, [&](const Object& o) {
        if (o.tag == tag) out.push_back(const_cast<Object*>(&o));
        return true;
    });
    return out;
}

// ---- scene loading --------------------------------------------------------------------------------

namespace {
std::string SceneAssetFor(const std::vector<std::string>& buildList, int index) {
    if (index < 0 || index >= int(buildList.size()))
        throw ContentError("assets/build.json", "scenes",
                           "a scene at build index " + std::to_string(index) + " (the build list has " +
                               std::to_string(buildList.size()) + ")");
    return buildList[size_t(index)];
}
}  // namespace

void Engine::LoadScene(int buildIndex) {
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{buildIndex, SceneAssetFor(buildList_, buildIndex)});
}

void Engine::LoadSceneFile(const std::string& assetName, int buildIndex) {
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{buildIndex, assetName});
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    auto load = std::make_unique<AsyncLoad>();
    load->op = std::make_shared<AsyncOperation>();
    load->buildIndex = buildIndex;
    load->builder = std::make_unique<SceneBuilder>(SceneAssetFor(buildList_, buildIndex), buildIndex);
    auto op = load->op;
    asyncLoads_.push_back(std::move(load));
    return op;
}

void Engine::StepAsyncLoads() {
    for (auto& load : asyncLoads_) {
        if (!load->builder->done()) {
            load->builder->Step(asyncObjectsPerFrame);
            if (load->builder->done()) load->builtFrame = time_.frameCount;
        }
        load->op->progress = 0.9f * load->builder->progress();
    }
}

void Engine::UnloadScenes() {
    for (auto& s : scenes_) {
        active_ = s.get();  // what its hooks create goes with it
        TearDownScene(*s);
    }
    scenes_.clear();
    active_ = nullptr;
}

void Engine::ReplaceScenes(std::unique_ptr<Scene> scene, std::vector<std::unique_ptr<Object>> roots) {
    UnloadScenes();
    // Start requests and pending destroys of the old scenes are void now.
    std::erase_if(startQueue_, [](const Handle<Component>& h) { return !h; });
    scenes_.push_back(std::move(scene));
    active_ = scenes_.back().get();
    for (auto& r : roots) AddRoot(*active_, std::move(r));
}

void Engine::ProcessLoads() {
    if (pendingLoad_) {
        auto pending = std::move(pendingLoad_);
        SceneBuilder builder(pending->asset, pending->buildIndex);
        while (!builder.done()) builder.Step(1 << 30);
        auto [scene, roots] = builder.Take();
        ReplaceScenes(std::move(scene), std::move(roots));
        asyncLoads_.clear();  // a direct load supersedes background ones
        return;
    }
    for (size_t i = 0; i < asyncLoads_.size(); ++i) {
        auto& load = asyncLoads_[i];
        // The scene goes in place at the earliest one frame after it is built, so whoever watches the
        // progress sees it stand at 0.9 for at least a frame.
        if (!load->builder->done() || load->builtFrame >= time_.frameCount || !load->op->allowSceneActivation) continue;
        auto owned = std::move(asyncLoads_[i]);
        asyncLoads_.erase(asyncLoads_.begin() + long(i));
        auto [scene, roots] = owned->builder->Take();
        ReplaceScenes(std::move(scene), std::move(roots));
        owned->op->progress = 1;
        owned->op->isDone = true;
        return;
    }
}

// ---- time -----------------------------------------------------------------------------------------

float Time::time() { return float(Engine::Current().time().time); }
float Time::unscaledTime() { return float(Engine::Current().time().unscaledTime); }
float Time::deltaTime() {
    const TimeState& t = Engine::Current().time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
float Time::fixedTime() { return float(Engine::Current().time().fixedTime); }
float Time::timeScale() { return Engine::Current().time().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = std::max(0.0f, scale); }
void Time::SetFixedDeltaTime(float step) { Engine::Current().time().fixedDeltaTime = std::max(1e-4f, step); }
long Time::frameCount() { return Engine::Current().time().frameCount; }

}  // namespace eng
