// The physics searches of Utils and the FixCenter authoring commands, on small worlds built in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/FixCenter.h"
#include "game/common/Utils.h"

using eng::Vec3;

namespace {

// Marks the objects GetObjectsSphere/Box look for.
class Marker : public eng::Component {};

class UtilsPhysics : public ::testing::Test {
protected:
    UtilsPhysics() { eng::Log::SetEcho(false); }

    eng::Object* Sphere(const std::string& name, Vec3 at, float radius = 0.5f, int layer = 0, bool marked = false) {
        eng::Object* o = engine.CreateObject(name);
        o->transform().SetPosition(at);
        o->layer = layer;
        o->AddComponent<eng::SphereCollider>()->radius = radius;
        if (marked) o->AddComponent<Marker>();
        return o;
    }
    static std::vector<std::string> Names(const std::vector<eng::Object*>& objects) {
        std::vector<std::string> out;
        for (const eng::Object* o : objects) out.push_back(o ? o->name : "<none>");
        return out;
    }
    template <class T>
    static std::vector<std::string> Owners(const std::vector<T*>& found) {
        std::vector<std::string> out;
        for (const T* t : found) out.push_back(t ? t->object().name : "<none>");
        return out;
    }

    eng::Engine engine;
};

using Names_t = std::vector<std::string>;

TEST_F(UtilsPhysics, ClosestInSphereMeasuresToTheObjectOriginNotTheSurface) {
    // Big's surface is nearer the origin (0.5 away) but its centre is farther (3) than Small's (1.5).
    Sphere("Big", {3, 0, 0}, 2.5f, 0);
    eng::Object* small = Sphere("Small", {-1.5f, 0, 0}, 0.5f, 1);
    EXPECT_EQ(Utils::GetClosestObject({0, 0, 0}, 10, eng::Physics::kAllLayers), small);
    // Masking Small's layer leaves Big; nothing in reach gives none.
    EXPECT_EQ(Utils::GetClosestObject({0, 0, 0}, 10, 1 << 0)->name, "Big");
    EXPECT_EQ(Utils::GetClosestObject({0, 50, 0}, 1, eng::Physics::kAllLayers), nullptr);
    EXPECT_EQ(Utils::GetClosestObject({0, 0, 0}, 10, 1 << 5), nullptr);
}

TEST_F(UtilsPhysics, ClosestInSphereTieKeepsTheEarlierHit) {
    Sphere("Far", {4, 0, 0});
    Sphere("First", {0, 0, 2});
    Sphere("Second", {0, 0, -2});
    EXPECT_EQ(Utils::GetClosestObject({0, 0, 0}, 10, eng::Physics::kAllLayers)->name, "First");
}

TEST_F(UtilsPhysics, ClosestObjectsKeepQueryOrderAndRepeatObjectsWithTwoColliders) {
    Sphere("A", {3, 0, 0});
    eng::Object* twin = Sphere("Twin", {1, 0, 0});
    twin->AddComponent<eng::BoxCollider>();
    Sphere("B", {0, 0, 0}, 0.5f, 1);
    Sphere("Out", {30, 0, 0});
    // Query order, not distance order; Twin once per collider.
    EXPECT_EQ(Names(Utils::GetClosestObjects({0, 0, 0}, 4, eng::Physics::kAllLayers)),
              (Names_t{"A", "Twin", "Twin", "B"}));
    EXPECT_EQ(Names(Utils::GetClosestObjects({0, 0, 0}, 4, 1 << 0)), (Names_t{"A", "Twin", "Twin"}));
    EXPECT_TRUE(Utils::GetClosestObjects({0, 50, 0}, 1, eng::Physics::kAllLayers).empty());
}

TEST_F(UtilsPhysics, ClosestFollowsTheGlobalTriggerSetting) {
    Sphere("Solid", {2, 0, 0});
    Sphere("Trigger", {1, 0, 0})->GetComponent<eng::Collider>()->isTrigger = true;
    const bool before = eng::Physics::queriesHitTriggers();
    eng::Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Utils::GetClosestObject({0, 0, 0}, 5, eng::Physics::kAllLayers)->name, "Solid");
    EXPECT_EQ(Names(Utils::GetClosestObjects({0, 0, 0}, 5, eng::Physics::kAllLayers)), (Names_t{"Solid"}));
    eng::Physics::SetQueriesHitTriggers(true);
    EXPECT_EQ(Utils::GetClosestObject({0, 0, 0}, 5, eng::Physics::kAllLayers)->name, "Trigger");
    eng::Physics::SetQueriesHitTriggers(before);
}

// Six spheres in a row at x = 0..5; the odd ones carry the marker, the last two lie on layer 1.
class ObjectsQuery : public UtilsPhysics {
protected:
    ObjectsQuery() {
        for (int i = 0; i < 6; ++i) Sphere("S" + std::to_string(i), {float(i), 0, 0}, 0.5f, i >= 4 ? 1 : 0, i % 2 == 1);
    }
};

TEST_F(ObjectsQuery, SphereKeepsNoneEntriesAndDropsHitsBeyondTheCap) {
    const std::string n = "<none>";
    struct Case {
        int cap;
        int mask;
        Names_t owners;
    } cases[] = {
        {10, eng::Physics::kAllLayers, {n, "S1", n, "S3", n, "S5"}},
        {6, eng::Physics::kAllLayers, {n, "S1", n, "S3", n, "S5"}},
        {4, eng::Physics::kAllLayers, {n, "S1", n, "S3"}},
        {1, eng::Physics::kAllLayers, {n}},
        {0, eng::Physics::kAllLayers, {}},
        {-3, eng::Physics::kAllLayers, {}},
        {10, 1 << 1, {n, "S5"}},
        {10, 1 << 0, {n, "S1", n, "S3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Owners(Utils::GetObjectsSphere<Marker>({2.5f, 0, 0}, 10, c.cap, c.mask)), c.owners)
            << "cap " << c.cap << " mask " << c.mask;
    // Any component type works, the transform included: every entry filled.
    EXPECT_EQ(Owners(Utils::GetObjectsSphere<eng::Transform>({2.5f, 0, 0}, 10, 3, eng::Physics::kAllLayers)),
              (Names_t{"S0", "S1", "S2"}));
}

TEST_F(ObjectsQuery, BoxHonoursItsRotation) {
    const std::string n = "<none>";
    // A thin box along z around x = 3 holds only S3; turned a quarter about y it lies along the row.
    const Vec3 half{0.1f, 0.1f, 10};
    EXPECT_EQ(
        Owners(Utils::GetObjectsBox<Marker>({3, 0, 0}, half, eng::Quat::Identity(), 10, eng::Physics::kAllLayers)),
        (Names_t{"S3"}));
    EXPECT_EQ(Owners(Utils::GetObjectsBox<Marker>({3, 0, 0}, half, eng::Quat::Euler({0, 90, 0}), 10,
                                                  eng::Physics::kAllLayers)),
              (Names_t{n, "S1", n, "S3", n, "S5"}));
    EXPECT_EQ(Owners(Utils::GetObjectsBox<Marker>({3, 0, 0}, half, eng::Quat::Euler({0, 90, 0}), 2, 1 << 1)),
              (Names_t{n, "S5"}));
    EXPECT_EQ(Owners(Utils::GetObjectsBox<Marker>({3, 0, 0}, half, eng::Quat::Euler({0, 90, 0}), 3,
                                                  eng::Physics::kAllLayers)),
              (Names_t{n, "S1", n}));
}

// FixCenter's commands, called by name as the inspector's buttons do.
class FixCenterTest : public UtilsPhysics {
protected:
    static void Run(FixCenter* f, const std::string& command) {
        const eng::ClassInfo* info = eng::Reflection::Find("FixCenter");
        ASSERT_NE(info, nullptr);
        const eng::MethodInfo* m = info->FindMethod(command);
        ASSERT_NE(m, nullptr) << command;
        m->call(info->fromComponent(f), {});
    }
    // A slab 4 wide, 0.5 thick and 30 long whose mesh bounds centre is (0, 0.25, 15), scaled to
    // twice the height (bounds height 1). depth 1 puts it under a top-level parent at (10, 2, 0),
    // depth 2 moves that parent under a grandparent at (100, 0, 0).
    FixCenter* Slab(int depth, bool withRenderer = true) {
        eng::Transform* parentTf = nullptr;
        if (depth >= 2) {
            eng::Object* g = engine.CreateObject("Grandparent");
            g->transform().SetPosition({100, 0, 0});
            parentTf = &g->transform();
        }
        if (depth >= 1) {
            eng::Object* p = engine.CreateObject("Parent", parentTf);
            p->transform().SetLocalPosition({10, 2, 0});
            parentTf = &p->transform();
        }
        eng::Object* o = engine.CreateObject("Slab", parentTf);
        o->transform().SetLocalPosition({7, 7, 7});
        o->transform().SetLocalScale({1, 2, 1});
        o->AddComponent<eng::MeshFilter>()->SetMesh(eng::Mesh::Slab(4, 30, 0.5f));
        renderer = withRenderer ? o->AddComponent<eng::MeshRenderer>() : nullptr;
        auto* f = o->AddComponent<FixCenter>();
        f->centerPos = {1, 3, -2};
        return f;
    }
    eng::MeshRenderer* renderer = nullptr;
};

TEST_F(FixCenterTest, CommandsPlaceTheBoundsCentreTopOrBottom) {
    struct Case {
        const char* command;
        int depth;
        Vec3 local;        // resulting local position
        Vec3 boundsPoint;  // world point of the bounds that lands on the target
        float boundsY;     // which height of the bounds that is: -1 bottom, 0 centre, 1 top
    } cases[] = {
        // The bounds centre goes to the parent's origin.
        {"Fix", 1, {0, -0.5f, -15}, {10, 2, 0}, 0},
        {"Fix", 0, {0, -0.5f, -15}, {0, 0, 0}, 0},
        // centerPos is in the parent's space: the top lands at (11, 5, -2) in the world.
        {"CenterTop", 1, {1, 2, -17}, {11, 5, -2}, 1},
        {"CenterTop", 0, {1, 2, -17}, {1, 3, -2}, 1},
        {"CenterBottom", 1, {1, 3, -17}, {11, 5, -2}, -1},
        {"CenterBottom", 0, {1, 3, -17}, {1, 3, -2}, -1},
        // Under a nested parent the offset is the parent's local position while the bounds are
        // measured in the world: the bounds land at the parent's local position read as a world
        // point, not at the parent.
        {"Fix", 2, {-100, -0.5f, -15}, {10, 2, 0}, 0},
        {"CenterTop", 2, {-99, 2, -17}, {11, 5, -2}, 1},
    };
    for (const auto& c : cases) {
        FixCenter* f = Slab(c.depth);
        Run(f, c.command);
        const Vec3 local = f->transform().localPosition();
        const eng::Bounds b = renderer->bounds();
        const Vec3 point = b.center + Vec3{0, c.boundsY * b.extents.y, 0};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(local[i], c.local[i], 1e-4f) << c.command << " depth " << c.depth << " axis " << i;
            EXPECT_NEAR(point[i], c.boundsPoint[i], 1e-4f) << c.command << " depth " << c.depth << " axis " << i;
        }
    }
}

TEST_F(FixCenterTest, WithoutRendererLogsAndStaysAtZero) {
    for (const char* command : {"Fix", "CenterTop", "CenterBottom"}) {
        FixCenter* f = Slab(1, false);
        eng::Log::Clear();
        Run(f, command);
        EXPECT_EQ(f->transform().localPosition(), (Vec3{0, 0, 0})) << command;
        ASSERT_EQ(eng::Log::Entries().size(), 1u) << command;
        EXPECT_EQ(eng::Log::Entries()[0].text, "Need renderer");
    }
}

TEST(FixCenterReflection, CenterPosIsAReflectedField) {
    const eng::ClassInfo* info = eng::Reflection::Find("FixCenter");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->FindField("centerPos"), nullptr);
}

}  // namespace
