// The broadphase keeps colliders that can never meet out of each other's search: the layer table
// and the contact rules still decide every pair exactly as before, and colliders bunched on a layer
// that ignores itself cost no candidate pair at all.
#include <array>
#include <tuple>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Broadphase = PhysicsTest;

// The project's layers, with band riders ignoring each other, debris and sources.
constexpr std::array<int, 5> kLayers = {0, 8, 9, 10, 15};
void IgnoreAsTheProjectDoes(eng::PhysicsWorld& w) {
    w.SetLayersMeet(8, 8, false);
    w.SetLayersMeet(8, 9, false);
    w.SetLayersMeet(8, 10, false);
    w.SetLayersMeet(9, 10, false);
}

// How the two colliders of a case are made: the first on layer a, the second on layer b.
enum class Kind {
    TriggerBodyOnStatic,   // a kinematic trigger resting in a static solid
    DynamicOnStatic,       // a dynamic box falling onto a static slab
    TriggerBodyOnTrigger,  // two kinematic triggers overlapping
    DynamicOnKinematic,    // a dynamic box falling onto a kinematic slab
    StaticTriggerOnBody,   // a static trigger a dynamic box falls through
};

TEST_F(Broadphase, EveryLayerPairMeetsAsTheTableSays) {
    const Kind kinds[] = {Kind::TriggerBodyOnStatic, Kind::DynamicOnStatic, Kind::TriggerBodyOnTrigger,
                          Kind::DynamicOnKinematic, Kind::StaticTriggerOnBody};
    for (Kind kind : kinds)
        for (int a : kLayers)
            for (int b : kLayers) {
                eng::Engine e;
                eng::PhysicsWorld& w = eng::PhysicsWorld::Instance();
                IgnoreAsTheProjectDoes(w);
                const bool meet = w.settings().Meet(a, b);
                auto make = [&](const char* name, Vec3 at, int layer) {
                    eng::Object* o = e.CreateObject(name);
                    o->transform().SetPosition(at);
                    o->layer = layer;
                    return o;
                };
                auto box = [](eng::Object* o, Vec3 size, bool trigger) {
                    auto* c = o->AddComponent<eng::BoxCollider>();
                    c->size = size;
                    c->isTrigger = trigger;
                };
                auto body = [](eng::Object* o, bool kinematic) {
                    o->AddComponent<eng::Rigidbody>()->isKinematic = kinematic;
                };
                eng::Object* first = make("First", {0, 2, 0}, a);
                eng::Object* second = make("Second", {0, 0, 0}, b);
                switch (kind) {
                    case Kind::TriggerBodyOnStatic:
                        first->transform().SetPosition({0, 0.2f, 0});
                        box(first, {1, 1, 1}, true);
                        body(first, true);
                        box(second, {4, 1, 4}, false);
                        break;
                    case Kind::DynamicOnStatic:
                        box(first, {1, 1, 1}, false);
                        body(first, false);
                        box(second, {4, 1, 4}, false);
                        break;
                    case Kind::TriggerBodyOnTrigger:
                        first->transform().SetPosition({0, 0.2f, 0});
                        box(first, {1, 1, 1}, true);
                        body(first, true);
                        box(second, {1, 1, 1}, true);
                        body(second, true);
                        break;
                    case Kind::DynamicOnKinematic:
                        box(first, {1, 1, 1}, false);
                        body(first, false);
                        box(second, {4, 1, 4}, false);
                        body(second, true);
                        break;
                    case Kind::StaticTriggerOnBody:
                        box(first, {1, 1, 1}, false);
                        body(first, false);
                        box(second, {4, 1, 4}, true);
                        break;
                }
                auto* log = first->AddComponent<ContactLog>();
                for (int i = 0; i < 60; ++i) e.Step(0.02f);
                const int heard = log->Count("TriggerEnter Second") + log->Count("CollisionEnter Second");
                EXPECT_EQ(heard, meet ? 1 : 0) << "kind " << int(kind) << ", layers " << a << " and " << b;
                // A solid pair that meets holds the box up; one that does not lets it fall through.
                if (kind == Kind::DynamicOnStatic || kind == Kind::DynamicOnKinematic) {
                    const float y = first->transform().position().y;
                    if (meet)
                        EXPECT_NEAR(y, 1.0f, 0.05f) << "layers " << a << " and " << b;
                    else
                        EXPECT_LT(y, 0.0f) << "layers " << a << " and " << b;
                }
            }
}

// Riders moving together at one point, as gathered pieces lie at a year gate's intake.
void AddRiders(eng::Engine& e, int count, int layer, std::vector<eng::Object*>& out) {
    for (int i = 0; i < count; ++i) {
        eng::Object* o = e.CreateObject("Rider");
        o->layer = layer;
        o->transform().SetPosition({0.001f * float(i), 5, 0});
        auto* c = o->AddComponent<eng::BoxCollider>();
        c->isTrigger = true;
        o->AddComponent<eng::Rigidbody>()->isKinematic = true;
        out.push_back(o);
    }
}

TEST_F(Broadphase, BunchedRidersThatIgnoreEachOtherCostNoPair) {
    constexpr int kRiders = 100;
    IgnoreAsTheProjectDoes(world());
    Ground(3);
    std::vector<eng::Object*> riders;
    AddRiders(engine, kRiders, 8, riders);
    const uint64_t before = world().broadphasePairsOffered();
    for (int step = 0; step < 10; ++step) {
        for (eng::Object* r : riders) r->transform().SetPosition(r->transform().position() + Vec3{0, 0, 0.5f});
        Steps(1);
    }
    EXPECT_EQ(world().broadphasePairsOffered() - before, 0u);
    EXPECT_EQ(world().contactPairCount(), 0);

    // The same riders on a layer that meets itself pair with each other, and hear each other.
    std::vector<eng::Object*> meeting;
    AddRiders(engine, 10, 0, meeting);
    auto* log = meeting.front()->AddComponent<ContactLog>();
    Steps(2);
    EXPECT_EQ(log->Count("TriggerEnter Rider"), 9);
    EXPECT_GT(world().broadphasePairsOffered() - before, 0u);
}

// Colliders that may meet nothing in each other's class (static solids, kinematic solids) can be
// stacked at one point in any number: none of their pairs is even offered.
TEST_F(Broadphase, StackedStaticAndKinematicSolidsOfferNoPairs) {
    for (int i = 0; i < 200; ++i) {
        eng::Object* s = Make("Static", {0, 0, 0});
        AddBox(s);
        eng::Object* k = Make("Kinematic", {0, 0, 0});
        AddBox(k);
        AddBody(k, true);
    }
    Steps(3);
    EXPECT_EQ(world().broadphasePairsOffered(), 0u);
    // A dynamic box among them meets every one.
    eng::Object* d = DynamicBox("Dynamic", {0, 0, 0});
    auto* log = d->AddComponent<ContactLog>();
    Steps(1);
    EXPECT_EQ(log->Count("CollisionEnter Static"), 200);
    EXPECT_EQ(log->Count("CollisionEnter Kinematic"), 200);
}

// Road sections made in a row in one frame, each sized after it has entered the world, as the road
// generator makes them: what the broadphase's inserts walk grows with the number of sections, not
// with its square (a tree chained into a list walks every earlier section for each new one).
uint64_t InsertWalkOfRoad(int sections) {
    eng::Engine e;
    eng::PhysicsWorld& w = eng::PhysicsWorld::Instance();
    std::vector<eng::BoxCollider*> boxes;
    for (int i = 0; i < sections; ++i) {
        eng::Object* o = e.CreateObject("Section");
        o->layer = 8;
        o->transform().SetPosition({0, 0, 20.0f * float(i)});
        boxes.push_back(o->AddComponent<eng::BoxCollider>());
    }
    e.Step(0.02f);
    for (eng::BoxCollider* b : boxes) {
        b->size = {10, 1, 20};
        b->center = {0, -0.5f, 10};
    }
    e.Step(0.02f);
    EXPECT_EQ(w.colliderCount(), sections);
    EXPECT_EQ(w.broadphasePairsOffered(), 0u);
    return w.broadphaseInsertDepth();
}

TEST_F(Broadphase, SectionsInARowCostInsertsLinearInTheirNumber) {
    const uint64_t small = InsertWalkOfRoad(1000);
    const uint64_t large = InsertWalkOfRoad(4000);
    ASSERT_GT(small, 0u);
    // Four times the sections: four times the inserts, each a few levels deeper (a tree of four
    // times the leaves is two levels deeper when balanced). Chained, it would be sixteen times.
    EXPECT_LT(double(large) / double(small), 6.0) << small << " then " << large;
    // Each insert walks about as many levels as a balanced tree has, not a share of the sections.
    EXPECT_LT(double(large) / (2.0 * 4000), 40.0);

    // A dynamic box dropped onto the road still lands on it.
    eng::Engine e;
    for (int i = 0; i < 200; ++i) {
        eng::Object* o = e.CreateObject("Section");
        o->transform().SetPosition({0, 0, 20.0f * float(i)});
        auto* b = o->AddComponent<eng::BoxCollider>();
        b->size = {10, 1, 20};
        b->center = {0, -0.5f, 10};
    }
    eng::Object* d = e.CreateObject("Dynamic");
    d->transform().SetPosition({0, 2, 1010});
    d->AddComponent<eng::BoxCollider>();
    d->AddComponent<eng::Rigidbody>();
    for (int i = 0; i < 90; ++i) e.Step(0.02f);
    EXPECT_NEAR(d->transform().position().y, 0.5f, 0.05f);
}

// Colliders entering a tree that holds no more than their number go in as one balanced build: at one
// point (the pieces of a broken tower), in a row, or a second batch as large as the first. Each then
// lies about as deep as a balanced tree of them all is, and every one is still found: by the dynamic
// box dropped among them and by a ray through them.
TEST_F(Broadphase, BatchesEnterBalancedAndAreAllFound) {
    struct Case {
        const char* name;
        float spacing;  // along x between one collider and the next; 0 stacks them at one point
        int batches;    // made in this many frames, each as large as all before it
    };
    const Case cases[] = {{"stacked", 0, 1}, {"in a row", 1.5f, 1}, {"stacked, twice", 0, 2}, {"in a row, twice", 1.5f, 2}};
    constexpr int kTotal = 2048;
    for (const Case& c : cases) {
        eng::Engine e;
        eng::PhysicsWorld& w = eng::PhysicsWorld::Instance();
        uint64_t depthBefore = 0;
        int made = 0;
        for (int batch = 0; batch < c.batches; ++batch) {
            depthBefore = w.broadphaseInsertDepth();
            for (const int upTo = kTotal * (batch + 1) / c.batches; made < upTo; ++made) {
                eng::Object* o = e.CreateObject("Stacked");
                o->transform().SetPosition({c.spacing * float(made), 0, 0});
                o->AddComponent<eng::BoxCollider>();
            }
            e.Step(0.02f);
        }
        ASSERT_EQ(w.colliderCount(), kTotal) << c.name;
        // A balanced tree of 2048 leaves puts each at depth 11: the walk of the last batch, per collider.
        const double depth = double(w.broadphaseInsertDepth() - depthBefore) / double(kTotal / c.batches);
        EXPECT_LE(depth, 11.5) << c.name;

        eng::Object* d = e.CreateObject("Dynamic");
        d->transform().SetPosition({c.spacing * float(kTotal - 1), 0.6f, 0});
        d->AddComponent<eng::BoxCollider>();
        d->AddComponent<eng::Rigidbody>()->useGravity = false;
        auto* log = d->AddComponent<ContactLog>();
        e.Step(0.02f);
        // Stacked, the box meets every collider; in a row, the last one alone.
        EXPECT_EQ(log->Count("CollisionEnter Stacked"), c.spacing == 0 ? kTotal : 1) << c.name;
        const auto hits = eng::Physics::RaycastAll({-1, 0, 0}, {1, 0, 0}, c.spacing * float(kTotal) + 2);
        EXPECT_EQ(int(hits.size()), kTotal) << c.name;
    }
}

}  // namespace
}  // namespace physics_test
