// A pile of falling boxes, stepped through the engine (objects, components, transform sync,
// contact messages) and in bare Bullet with the same shapes, solver, broadphase and step; and
// thrown hammers through thin planks, swept and not.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Times 100 steps per iteration of two kinds of scene, each built anew under paused timing.
// PileStart gives the engine pile and the bare Bullet pile the same starting poses, so at equal
// box counts the two times can be compared directly. The flight scene sends kinematic balls down
// lanes of planks, with sweeping off or on. The manifold and hit counters come from the last
// iteration and show whether compared runs did similar work.
constexpr int kSteps = 100;
// Shared by the engine steps, the bare Bullet steps and the distance a Flyer moves, so 100 steps
// stand for 2 simulated seconds; changing it also changes which planks a discrete flight meets.
constexpr float kDt = 0.02f;

// Where box i of n starts: about ten layers over a square, each slightly turned so the pile tumbles.
struct Start {
    eng::Vec3 position;
    eng::Quat rotation;
};
// Fills square layers row by row, 1.2 apart, and shifts each layer a little so that columns don't
// line up. For n = 1000 the side is 10, so box 234 is in layer 2 at place 34 and starts at x = (4
// - 5) * 1.2 + 0.2 = -1, y = 3.4, z = (3 - 5) * 1.2 = -2.4. The turns cycle with 7, 11 and 5, so a
// combination repeats only after 385 boxes. The minimum side of 1 keeps the divisions valid.
Start PileStart(int i, int n) {
    const int side = std::max(1, int(std::ceil(std::sqrt(n / 10.0))));
    const int layer = i / (side * side);
    const int inLayer = i % (side * side);
    const float x = (inLayer % side - side * 0.5f) * 1.2f + 0.1f * float(layer % 3);
    const float z = (inLayer / side - side * 0.5f) * 1.2f - 0.1f * float(layer % 2);
    return {{x, 1.0f + layer * 1.2f, z}, eng::Quat::Euler(float(i % 7) * 5, float(i % 11) * 8, float(i % 5) * 6)};
}

// Counts the contacts its object hears, as game code listening to contacts would.
class PileListener : public eng::Component {
public:
    // Sums the contact entries of enter and stay messages, so a lasting contact adds to it again
    // with each stay message.
    int contacts = 0;
    void OnCollisionEnter(const eng::Collision& c) override { contacts += int(c.contacts.size()); }
    void OnCollisionStay(const eng::Collision& c) override { contacts += int(c.contacts.size()); }
};
LL_REFLECT_NAMED(PileListener, "PileListener") { r.Base<eng::Component>(); }

void BM_EnginePile(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const int n = int(state.range(0));
    long pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<eng::Engine>();
        eng::Object* ground = engine->CreateObject("Ground");
        // The centre is half the slab's height below zero, which puts its top at y = 0; the lowest
        // boxes start with their centres at 1 and have to fall.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<eng::BoxCollider>()->size = {200, 1, 200};
        for (int i = 0; i < n; ++i) {
            const Start s = PileStart(i, n);
            eng::Object* o = engine->CreateObject("Box");
            o->transform().SetPositionAndRotation(s.position, s.rotation);
            o->AddComponent<eng::BoxCollider>();
            o->AddComponent<eng::Rigidbody>();
            o->AddComponent<PileListener>();
        }
        // Hands the starting poses to the physics world before the clock starts, so this first
        // sync isn't charged to the steps.
        eng::PhysicsWorld::Instance().SyncTransforms();
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step) engine->Step(kDt);
        state.PauseTiming();
        // Has to be read while the engine and its bodies still exist; the next line destroys them.
        pairs = eng::PhysicsWorld::Instance().manifoldCount();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["manifolds"] = double(pairs);
    // An item is one step of the whole pile, not one box, so rates for different box counts are
    // not per-box costs.
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_EnginePile)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_BulletPile(benchmark::State& state) {
    const int n = int(state.range(0));
    long pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto parts = std::make_unique<eng::BulletWorldParts>();
        parts->world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet takes half extents, so this is the same 200 x 1 x 200 slab as in BM_EnginePile.
        btBoxShape groundShape(btVector3(100, 0.5f, 100));
        groundShape.setMargin(0.04f);
        btCollisionObject ground;
        ground.setCollisionShape(&groundShape);
        // The engine's default surface on both sides (see ApplySurface).
        eng::ApplySurface(ground, false);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        parts->world.addCollisionObject(&ground);
        std::vector<std::unique_ptr<btBoxShape>> shapes;
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        // The engine's defaults for a unit box body: mass 1, no drag, angular drag 0.05.
        const float dt = kDt, perStep = 1.0f / (1.0f + 0.05f * dt);
        // Bullet scales angular velocity by (1 - damping)^dt each step, so the wanted per-step
        // factor is converted to a per-second one. Here perStep is 1 / 1.001, its 50th power is
        // about 0.951, and the damping comes to about 0.049.
        const float angularDamping = 1.0f - std::pow(perStep, 1.0f / dt);
        for (int i = 0; i < n; ++i) {
            const Start s = PileStart(i, n);
            // One shape per box, as each engine collider owns its own.
            auto shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
            shape->setMargin(0.04f);
            btVector3 inertia;
            // Bullet doesn't work out inertia from the mass by itself; left at zero, it would keep
            // the boxes from rotating.
            shape->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape.get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(btTransform(eng::ToBt(s.rotation), eng::ToBt(s.position)));
            body->setSleepingThresholds(eng::kLinearSleepThreshold, eng::kAngularSleepThreshold);
            body->setDamping(0, angularDamping);
            eng::ApplySurface(*body, false);
            parts->world.addRigidBody(body.get());
            shapes.push_back(std::move(shape));
            bodies.push_back(std::move(body));
        }
        state.ResumeTiming();
        // With 0 as the maximum of substeps, Bullet advances once by exactly the time given, with
        // no accumulator or interpolation, so each call is one solver step.
        for (int step = 0; step < kSteps; ++step) parts->world.stepSimulation(kDt, 0, kDt);
        state.PauseTiming();
        pairs = parts->dispatcher.getNumManifolds();
        // The world holds plain pointers, so bodies and ground are taken out before anything is
        // freed. The shapes vector outlives the bodies that point into it, and the manifold count
        // is read before the removals.
        for (auto& b : bodies) parts->world.removeRigidBody(b.get());
        parts->world.removeCollisionObject(&ground);
        bodies.clear();
        parts.reset();
        state.ResumeTiming();
    }
    state.counters["manifolds"] = double(pairs);
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_BulletPile)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Thrown hammers: kinematic trigger balls flying at 40 u/s through rows of thin planks, swept
// (continuous) against the same flight seen only at each step's end (discrete).
class Flyer : public eng::Component {
public:
    // Moves 0.8 units per update. A ball overlaps a plank along z only within 0.25 of its centre
    // (0.1 half thickness plus 0.15 radius), so end positions alone can miss one: from z = -5 the
    // ball stands at 8.6 and then 9.4, either side of the plank at 9. The first position past 60
    // is followed by a jump back to -5.
    void FixedUpdate() override {
        eng::Vec3 p = transform().position();
        p.z = p.z > 60 ? -5 : p.z + 40 * kDt;
        transform().SetPosition(p);
    }
};
LL_REFLECT_NAMED(Flyer, "BenchFlyer") { r.Base<eng::Component>(); }

class HitCounter : public eng::Component {
public:
    // Counts entries, not time spent overlapping, so one pass through a plank that is noticed adds
    // one.
    int hits = 0;
    void OnTriggerEnter(eng::Collider&) override { ++hits; }
};
LL_REFLECT_NAMED(HitCounter, "BenchHitCounter") { r.Base<eng::Component>(); }

void BM_HammerFlight(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const bool continuous = state.range(0) != 0;
    constexpr int kHammers = 50, kLanes = 10, kRows = 20;
    long hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<eng::Engine>();
        for (int lane = 0; lane < kLanes; ++lane)
            for (int row = 0; row < kRows; ++row) {
                eng::Object* plank = engine->CreateObject("Plank");
                // Lanes are 2 apart and planks 1.5 wide, so a ball in the middle of its lane can
                // touch only that lane's planks; the 20 rows reach from z = 0 to 57.
                plank->transform().SetPosition({float(lane) * 2.0f, 0, float(row) * 3.0f});
                plank->AddComponent<eng::BoxCollider>()->size = {1.5f, 1, 0.2f};
                plank->AddComponent<HitCounter>();
            }
        std::vector<HitCounter*> counters;
        for (int i = 0; i < kHammers; ++i) {
            eng::Object* h = engine->CreateObject("Hammer");
            // Five hammers share each lane, 1.3 apart from z = -5 back to -10.2, so they start
            // clear of each other and of the first row.
            h->transform().SetPosition({float(i % kLanes) * 2.0f, 0, -5.0f - float(i / kLanes) * 1.3f});
            auto* ball = h->AddComponent<eng::SphereCollider>();
            ball->radius = 0.15f;
            ball->isTrigger = true;
            auto* body = h->AddComponent<eng::Rigidbody>();
            body->isKinematic = true;
            if (continuous) body->collisionDetectionMode = eng::CollisionDetectionMode::Continuous;
            h->AddComponent<Flyer>();
            counters.push_back(h->AddComponent<HitCounter>());
        }
        eng::PhysicsWorld::Instance().SyncTransforms();
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step) engine->Step(kDt);
        state.PauseTiming();
        // Cleared each iteration so that the counter reports one flight, however many iterations
        // run. Only the hammers' counters are added up; the planks have their own, and including
        // them would count meetings from both sides. The pointers belong to engine objects, so the
        // sum comes before the reset.
        hits = 0;
        for (HitCounter* c : counters) hits += c->hits;
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["hits"] = double(hits);
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_HammerFlight)->ArgName("continuous")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Colliders stacked at one point, as the pieces of a broken tower lie before they scatter: static
// solids, kinematic solids and kinematic triggers on a layer that ignores itself. None of them may
// meet another of its kind, so the cost of adding them and stepping should grow with their number
// alone. Timed: the first frame (which adds them all to the world) and nine more.
void BM_StackedColliders(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const int n = int(state.range(0));
    const int kind = int(state.range(1));
    double seconds = 0, firstSeconds = 0, laterSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<eng::Engine>();
        eng::PhysicsWorld::Instance().SetLayersMeet(8, 8, false);
        for (int i = 0; i < n; ++i) {
            eng::Object* o = engine->CreateObject("Stacked");
            o->layer = kind == 2 ? 8 : 0;
            auto* box = o->AddComponent<eng::BoxCollider>();
            box->isTrigger = kind == 2;
            if (kind != 0) o->AddComponent<eng::Rigidbody>()->isKinematic = true;
        }
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        engine->Step(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        for (int step = 1; step < 10; ++step) engine->Step(kDt);
        const auto t2 = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(t2 - t0).count();
        firstSeconds += std::chrono::duration<double>(t1 - t0).count();
        laterSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_collider"] = seconds * 1e6 / (double(n) * double(state.iterations()));
    // The same split: the first step, which brings every collider in, and one of the nine after it,
    // where nothing changes.
    state.counters["first_step_us"] = firstSeconds * 1e6 / (double(n) * double(state.iterations()));
    state.counters["later_step_us"] = laterSeconds * 1e6 / (9.0 * double(n) * double(state.iterations()));
}
BENCHMARK(BM_StackedColliders)
    ->ArgNames({"n", "kind"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
