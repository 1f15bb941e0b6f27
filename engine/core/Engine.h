#pragma once
// The running world: scenes, the frame loop and its hook order, time, input, routines, systems.
//
// Frame order: input, files the player handed over (FileExchange), Start of new components, fixed
// steps (each: FixedUpdate, systems' fixed step such as physics and contacts, routines waiting on a
// fixed step), Update, invokes and routines, systems' animate step, LateUpdate, systems' render
// step, end-of-frame routines, deferred destruction, scene loads, systems' settle step. Within each
// systems' step the systems go in the order of SystemOrder.
//
// Activation: when a subtree becomes active (scene load, Instantiate, SetActive) every object in it
// reports activeInHierarchy before the first Awake/OnEnable of the subtree; the hooks then run in
// hierarchy order, parent first.
// Delays: a timed wait or Invoke of zero or less resumes on the next frame, never in the frame that
// asked. Routines belong to a component: none starts or goes on for one disabled or destroyed.
// Unloading: objects that OnDisable/OnDestroy create while their scene goes, go with it (unless
// moved under the persistent root).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace eng {

// The fixed order in which the per-frame systems step. Every pass of the frame (fixed step, animate,
// render, end of frame) visits the systems of the engine in ascending order of these numbers, whatever
// system was created first, so two scenes with the same objects always step alike. A system class
// names its place with `static constexpr int kSystemOrder`.
//
//   UiEvents   100  canvas layout, then this frame's pointer events (EventSystem)
//   CameraRig  200  virtual camera noise (RigSystem)
//   Tweens     300  tweens (TweenSystem)
//   Animators  400  animator state machines and legacy animations, with their events (AnimationSystem)
//   Particles  500  particle simulation; also the render lists (RenderWorld)
//   Sdk        600  the publisher SDK stand-in's callbacks (PublisherSdk)
//   Physics    700  simulation step and contact messages, fixed steps only (PhysicsWorld)
//   Audio      800  voices, at the end of the frame (AudioSystem)
//
// Systems of tests and tools take numbers between these.
namespace SystemOrder {
inline constexpr int UiEvents = 100;
inline constexpr int CameraRig = 200;
inline constexpr int Tweens = 300;
inline constexpr int Animators = 400;
inline constexpr int Particles = 500;
inline constexpr int Sdk = 600;
inline constexpr int Physics = 700;
inline constexpr int Audio = 800;
}  // namespace SystemOrder

// A backend the frame drives (physics, animation, rendering). Systems are owned by the engine and
// outlive every scene object. Each system class gives the running engine's one through
// `static X& Instance()` (created on first use); `Engine::FindSystem<X>()` is for code that must not
// create it (teardown, queries that may come before any use).
class System {
public:
    virtual ~System() = default;
    virtual void FixedStep(float dt) {}
    virtual void Animate(float dt) {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // Last in the frame, after destruction and loads: brings what is derived from the objects (the
    // UI's layout) up to date with what the frame left. A window draws right after it, and a run
    // without one must leave the same state, or what is played would depend on being drawn.
    virtual void Settle() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Advances one frame by dt seconds of real time (scaled by timeScale for game time).
    void Step(float dt);

    TimeState& time() { return time_; }
    InputState& input() { return input_; }
    Scheduler& scheduler() { return scheduler_; }

    // Screen size in pixels (the window's, or --window's when headless).
    int screenWidth = 720, screenHeight = 1280;
    bool debugRequested = false;  // --debug: the game turns on its debug tools for this run

    // Scenes.
    Scene& activeScene();
    Scene& persistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene& CreateScene(std::string name, int buildIndex = -1);
    void SetActiveScene(Scene& scene) { active_ = &scene; }

    // Objects.
    Object* CreateObject(std::string name, Transform* parent = nullptr);
    Object* Instantiate(const Object& source, Transform* parent = nullptr, bool worldPositionStays = false);
    Object* Instantiate(const Object& source, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
    void Destroy(Object* object, float delay = 0);
    void Destroy(Component* component, float delay = 0);
    void DontDestroyOnLoad(Object* object);
    // Places a detached hierarchy (made by content loading) as a root of scene and activates it.
    Object* AddRoot(Scene& scene, std::unique_ptr<Object> root);

    // Finds over the loaded scenes (then the persistent root), in hierarchy order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(includeInactive, [&](const Object& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject(includeInactive, [&](const Object& o) {
            o.GetComponents(out);
            return true;
        });
        return out;
    }
    Object* Find(std::string_view pathOrName) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
    // Visits every object of the loaded scenes and the persistent scene in hierarchy order; false
    // from the visitor stops. A template, so that finds call their visitor directly.
    template <class F>
    void ForEachObject(bool includeInactive, F&& visit) const {
        auto walkScene = [&](const Scene& s) {
            for (const auto& r : s.roots())
                if (!r->destroyQueued() && !r->Walk(includeInactive, visit)) return false;
            return true;
        };
        for (const auto& s : scenes_)
            if (!walkScene(*s)) return;
        walkScene(*persistent_);
    }

    // Build list and scene loading.
    void SetBuildList(std::vector<std::string> scenePaths) { buildList_ = std::move(scenePaths); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    // Loads at the end of this frame: every non-persistent scene is unloaded first.
    void LoadScene(int buildIndex);
    void LoadSceneFile(const std::string& assetName, int buildIndex = -1);
    // Builds the scene over the next frames; it replaces the loaded scenes once built and allowed.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Carries out a requested load now (before the first frame).
    void FlushLoads() { ProcessLoads(); }
    // Objects built per frame by a background load.
    int asyncObjectsPerFrame = 32;

    // Systems. GetSystem creates the system on first use and places it by its kSystemOrder; call sites
    // use the system's own `Instance()`.
    template <class T>
    T& GetSystem() {
        auto it = systems_.find(typeid(T));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto sys = std::make_unique<T>();
        T& ref = *sys;
        systems_.emplace(typeid(T), std::move(sys));
        AddToOrder(ref, T::kSystemOrder, typeid(T).name());
        return ref;
    }
    // The running engine's system of type T, or null when no engine runs or the system was never used.
    template <class T>
    static T* FindSystem() {
        if (!HasCurrent()) return nullptr;
        auto& systems = Current().systems_;
        auto it = systems.find(typeid(T));
        return it == systems.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The systems in stepping order.
    std::vector<System*> systemsInOrder() const;

    // Where the frames' time went while profiling is on: seconds by system (all its passes) and
    // by the game's own hooks ("FixedUpdate", "Update", "Routines", "LateUpdate", "Starts",
    // "Destroys and loads"), summed since the last clear. Off by default; the check costs a branch.
    bool profileFrames = false;
    std::map<std::string, double>& frameTimes() { return frameTimes_; }

    // Hook plumbing used by Object and Component.
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);

private:
    struct PendingLoad;
    struct AsyncLoad;
    struct OrderedSystem {
        int order;
        System* system;
        std::string name;  // for the frame profile
    };
    void AddToOrder(System& system, int order, const char* typeName);
    // Systems may be created while others run (a first collider enabled by an animation event): after
    // a creation the pass finds its place again, so a new system placed later still steps in this
    // pass and one placed earlier waits for the next.
    template <class F>
    void ForEachSystem(F&& f) {
        for (size_t i = 0; i < systemOrder_.size(); ++i) {
            const uint64_t version = systemOrderVersion_;
            System* current = systemOrder_[i].system;
            if (profileFrames) {
                const double t0 = ProfileClock();
                const std::string& name = systemOrder_[i].name;
                f(*current);
                frameTimes_[name] += ProfileClock() - t0;
            } else {
                f(*current);
            }
            if (version != systemOrderVersion_)
                for (size_t k = 0; k < systemOrder_.size(); ++k)
                    if (systemOrder_[k].system == current) i = k;
        }
    }
    // Puts a detached hierarchy under parent (or as a root of the active scene), lets `place` set
    // its placement, then activates it.
    Object* Place(std::unique_ptr<Object> obj, Transform* parent, const std::function<void(Transform&)>& place);
    static double ProfileClock();
    // Runs f, adding its time to the profile under name when profiling.
    template <class F>
    void Timed(const char* name, F&& f) {
        if (!profileFrames) return f();
        const double t0 = ProfileClock();
        f();
        frameTimes_[name] += ProfileClock() - t0;
    }
    void RunStarts();
    void RunList(int list);
    void Schedule(Component& c);
    void Unschedule(Component& c);
    void ProcessDestroys();
    void DestroyNow(Object* o);
    void DestroyNow(Component* c);
    // Runs OnDisable then OnDestroy over a subtree (none when hooks is false) and takes it out of
    // every list; the caller frees it.
    void TearDown(Object& o, bool hooks = true);
    // Tears down and frees every root of the scene, and whatever its hooks create meanwhile.
    void TearDownScene(Scene& scene);
    void ProcessLoads();
    void StepAsyncLoads();
    void UnloadScenes();
    void ReplaceScenes(std::unique_ptr<Scene> scene, std::vector<std::unique_ptr<Object>> roots);

    TimeState time_;
    InputState input_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;

    std::vector<Component*> lists_[3];  // update, late update, fixed update (null = removed)
    bool listDirty_[3] = {false, false, false};
    int running_ = -1;               // the list being run, if any
    std::vector<Component*> added_;  // scheduled into it meanwhile
    std::vector<Handle<Component>> startQueue_;
    struct Doomed {
        LiveId target;
        double at;  // scaled time at which it goes; 0 for the end of this frame
    };
    std::vector<Doomed> destroyQueue_;
    std::vector<std::string> buildList_;
    std::unique_ptr<PendingLoad> pendingLoad_;
    std::vector<std::unique_ptr<AsyncLoad>> asyncLoads_;
    std::map<std::type_index, std::unique_ptr<System>> systems_;
    std::map<std::string, double> frameTimes_;
    std::vector<OrderedSystem> systemOrder_;  // ascending order; ties keep creation order
    uint64_t systemOrderVersion_ = 0;
    Engine* previous_ = nullptr;
};

// Free-function forms, acting on the current engine.
inline Object* Instantiate(const Object& src, Transform* parent = nullptr, bool worldPositionStays = false) {
    return Engine::Current().Instantiate(src, parent, worldPositionStays);
}
inline void Destroy(Object* o, float delay = 0) { Engine::Current().Destroy(o, delay); }
inline void Destroy(Component* c, float delay = 0) { Engine::Current().Destroy(c, delay); }
inline void DontDestroyOnLoad(Object* o) { Engine::Current().DontDestroyOnLoad(o); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace eng
