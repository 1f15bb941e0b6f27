// Ray casts and overlap queries: nearest and all hits, masks, distance limits, triggers, buffers.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Along +z from the origin: a box on layer 0 at z = 5, a trigger on layer 0 at z = 10, a box on
// layer 3 at z = 15, and a box on the ignore-raycast layer at z = 20.
class RayTest : public PhysicsTest {
protected:
    // Each box is 1 deep, so its near face lies half a unit before its centre: Near is entered at
    // z = 4.5. The four sit in line, so what a ray reports depends on mask, distance and trigger
    // rule alone.
    RayTest() {
        near_ = Target("Near", 5, 0, false);
        trigger_ = Target("Trigger", 10, 0, true);
        far_ = Target("Far", 15, 3, false);
        hidden_ = Target("Hidden", 20, eng::Physics::kIgnoreRaycastLayer, false);
    }
    eng::Object* Target(const char* name, float z, int layer, bool trigger) {
        eng::Object* o = Make(name, {0, 0, z});
        o->layer = layer;
        AddBox(o, {1, 1, 1}, trigger);
        return o;
    }
    eng::Object *near_, *trigger_, *far_, *hidden_;
};

// One set of query arguments with the answers expected from both Raycast and RaycastAll. A null
// nearest goes with an empty list.
struct RayCase {
    const char* name;
    float maxDistance;
    int mask;
    eng::QueryTriggerInteraction triggers;
    const char* nearest;  // null: no hit
    std::vector<std::string> all;
};
class RayCaseTest : public RayTest, public ::testing::WithParamInterface<RayCase> {};

// The single ray uses a direction of length 2 on purpose: maxDistance must still count world
// units. If the length scaled it, 4.4 would reach z = 8.8 and ShortOfNear would hit the box at
// 4.5.
TEST_P(RayCaseTest, HitsMatchMaskDistanceAndTriggerRule) {
    const RayCase& c = GetParam();
    eng::RaycastHit hit;
    const bool any = eng::Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(any, c.nearest != nullptr);
    // With no hit expected there is no collider to read, so the name is compared only after a hit.
    if (any) {
        EXPECT_EQ(hit.collider->object().name, c.nearest);
    }
    std::vector<std::string> names;
    // The vectors are compared element by element, so this also demands that hits come sorted from
    // near to far.
    for (const auto& h : eng::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, c.triggers))
        names.push_back(h.collider->object().name);
    EXPECT_EQ(names, c.all);
}

using Q = eng::QueryTriggerInteraction;
// Bit n of the mask admits layer n, so 1 << 3 lets only Far through. Default expects Trigger in
// its list, which needs the global trigger switch to start on, and lacks Hidden because of its
// layer. The limits 4.4 and 4.6 lie on either side of Near's face at 4.5. The last argument turns
// each case's name into the test's suffix, so names must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayCaseTest,
    ::testing::Values(RayCase{"Default",
                              eng::Physics::kInfinity,
                              eng::Physics::kDefaultRaycastLayers,
                              Q::UseGlobal,
                              "Near",
                              {"Near", "Trigger", "Far"}},
                      RayCase{"AllLayers",
                              eng::Physics::kInfinity,
                              eng::Physics::kAllLayers,
                              Q::Ignore,
                              "Near",
                              {"Near", "Far", "Hidden"}},
                      RayCase{"OnlyLayer3", eng::Physics::kInfinity, 1 << 3, Q::Collide, "Far", {"Far"}},
                      RayCase{"NoTriggers", eng::Physics::kInfinity, 1 << 0, Q::Ignore, "Near", {"Near"}},
                      RayCase{
                          "TriggersOnLayer0", eng::Physics::kInfinity, 1 << 0, Q::Collide, "Near", {"Near", "Trigger"}},
                      RayCase{"ShortOfNear", 4.4f, eng::Physics::kAllLayers, Q::Collide, nullptr, {}},
                      RayCase{"ReachesNear", 4.6f, eng::Physics::kAllLayers, Q::Collide, "Near", {"Near"}},
                      RayCase{"EmptyMask", eng::Physics::kInfinity, 0, Q::Collide, nullptr, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The box at z = 5 has its face at 5 - 0.5 = 4.5, and the normal points back at the ray. Without a
// body, rigidbody is null and transform is that of the collider's own object.
TEST_F(RayTest, NearestHitReportsPointNormalAndDistance) {
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.transform, &near_->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
}

// The cast leaves out the trigger argument, so the global switch decides. Layer 0 holds Near and
// Trigger, and only Near may remain.
TEST_F(RayTest, GlobalSwitchDecidesForUseGlobal) {
    eng::Physics::SetQueriesHitTriggers(false);
    auto all = eng::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, eng::Physics::kInfinity, 1 << 0);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].collider->object().name, "Near");
}

// No step runs between the changes and the casts, so the query itself has to pick up the new
// position (face at 2 - 0.5 = 1.5) and the disabled collider.
TEST_F(RayTest, RaysSeeMovedAndDisabledCollidersAtOnce) {
    near_->transform().SetPosition({0, 0, 2});
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    near_->GetComponent<eng::BoxCollider>()->SetEnabled(false);
    // Triggers are ignored here because Trigger at z = 10 would otherwise be hit before Far at z =
    // 15.
    ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, eng::Physics::kInfinity,
                                      eng::Physics::kDefaultRaycastLayers, Q::Ignore));
    EXPECT_EQ(hit.collider->object().name, "Far");
}

// The hit keeps the child's collider, but rigidbody and transform come from the body above it. The
// ray falls from y = 5 to the arm's top at 0.5, hence 4.5.
TEST_F(PhysicsTest, RayHitOnAChildColliderNamesTheBody) {
    eng::Object* root = Make("Root", {0, 0, 0});
    auto* body = AddBody(root, true);
    eng::Object* arm = Make("Arm", {3, 0, 0}, &root->transform());
    auto* armCollider = AddBox(arm);
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, armCollider);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(hit.transform, &root->transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

// Five unit spheres in a row at x = 0..4 on layers 0, 1, 0, 1, 0; the middle one is a trigger.
class OverlapTest : public PhysicsTest {
protected:
    OverlapTest() {
        for (int i = 0; i < 5; ++i) {
            eng::Object* o = Make("S" + std::to_string(i), {float(i), 0, 0});
            o->layer = i % 2;
            auto* s = o->AddComponent<eng::SphereCollider>();
            s->isTrigger = i == 2;
            spheres.push_back(s);
        }
    }
    // Keeps the query's order, so comparisons against S0, S1, ... also check that results follow
    // creation order.
    static std::vector<std::string> Names(const std::vector<eng::Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->object().name);
        return out;
    }
    std::vector<eng::Collider*> spheres;
};

// Around x = 2 with radius 1.2, the neighbours 1 away are in reach and the end spheres 2 away are
// not. S1 and S3 are expected twice for different reasons: the mask 1 << 1 keeps layer 1, while
// Ignore drops the trigger S2.
TEST_F(OverlapTest, SphereFindsOverlappingCollidersByMaskAndTriggerRule) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(eng::Physics::OverlapSphere({2, 0, 0}, 1.2f)), (V{"S1", "S2", "S3"}));
    EXPECT_EQ(Names(eng::Physics::OverlapSphere({2, 0, 0}, 1.2f, 1 << 1)), (V{"S1", "S3"}));
    EXPECT_EQ(Names(eng::Physics::OverlapSphere({2, 0, 0}, 1.2f, eng::Physics::kAllLayers, Q::Ignore)),
              (V{"S1", "S3"}));
    EXPECT_EQ(Names(eng::Physics::OverlapSphere({2, 0, 0}, 100)), (V{"S0", "S1", "S2", "S3", "S4"}));
    EXPECT_TRUE(eng::Physics::OverlapSphere({2, 5, 0}, 1).empty());
}

// The return value is the number of slots written, not the number of colliders found: five
// overlap, but a capacity of 3 gives 3 and a capacity of 0 gives 0.
TEST_F(OverlapTest, NonAllocFillsAtMostTheCapacity) {
    eng::Collider* buffer[8] = {};
    // Only the address is compared; the pointer is not dereferenced. The check has to come before
    // the box query with capacity 8, which fills this slot.
    buffer[3] = reinterpret_cast<eng::Collider*>(this);  // must stay untouched
    EXPECT_EQ(eng::Physics::OverlapSphereNonAlloc({2, 0, 0}, 100, buffer, 3), 3);
    EXPECT_EQ(Names({buffer[0], buffer[1], buffer[2]}), (std::vector<std::string>{"S0", "S1", "S2"}));
    EXPECT_EQ(buffer[3], reinterpret_cast<eng::Collider*>(this));
    EXPECT_EQ(eng::Physics::OverlapSphereNonAlloc({2, 0, 0}, 100, buffer, 0), 0);
    // The box size is given as half extents: 3 around x = 2 spans -1 to 5 and takes in the whole
    // row.
    EXPECT_EQ(eng::Physics::OverlapBoxNonAlloc({2, 0, 0}, {3, 1, 1}, buffer, 8), 5);
    EXPECT_EQ(eng::Physics::OverlapBoxNonAlloc({2, 0, 0}, {3, 1, 1}, buffer, 2), 2);
    EXPECT_EQ(buffer[1], spheres[1]);
}

TEST_F(OverlapTest, BoxQueriesHonourTheirOrientation) {
    using V = std::vector<std::string>;
    // Long along x: covers the row. Turned a quarter about y: only the sphere at its centre.
    EXPECT_EQ(Names(eng::Physics::OverlapBox({2, 0, 0}, {2.2f, 0.2f, 0.2f})), (V{"S0", "S1", "S2", "S3", "S4"}));
    // After the turn the long side lies along z and the box covers only x = 1.8 to 2.2, short of
    // the neighbours centred at 1 and 3.
    EXPECT_EQ(Names(eng::Physics::OverlapBox({2, 0, 0}, {2.2f, 0.2f, 0.2f}, eng::Quat::Euler(0, 90, 0))), (V{"S2"}));
    EXPECT_EQ(Names(eng::Physics::OverlapBox({2, 0, 0}, {2.2f, 0.2f, 0.2f}, eng::Quat::Euler(0, 90, 0),
                                             eng::Physics::kAllLayers, Q::Ignore)),
              (V{}));
}

TEST_F(OverlapTest, CollidersOnBodiesAndOtherShapesAreFound) {
    eng::Object* capsule = Make("Capsule", {10, 0, 0});
    auto* cap = capsule->AddComponent<eng::CapsuleCollider>();
    cap->direction = 0;  // lying along x: reaches from 9 to 11
    AddBody(capsule, true);
    eng::Object* hull = Make("Hull", {20, 0, 0});
    auto* mesh = hull->AddComponent<eng::MeshCollider>();
    // Corners of a cube from -1 to 1 in the object's own space, so the face towards +x lies at 21:
    // a sphere reaching back to 20.9 touches it, one reaching to 21.2 does not.
    mesh->points = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(eng::Physics::OverlapSphere({11.3f, 0, 0}, 0.4f)), (V{"Capsule"}));
    EXPECT_TRUE(eng::Physics::OverlapSphere({10, 0.9f, 0}, 0.3f).empty());
    EXPECT_EQ(Names(eng::Physics::OverlapSphere({21.2f, 0, 0}, 0.3f)), (V{"Hull"}));
    EXPECT_TRUE(eng::Physics::OverlapSphere({21.5f, 0, 0}, 0.3f).empty());
    // Bounds as physics has them.
    const eng::Bounds b = cap->bounds();
    // Bounds are in world space, hence 9 and 11 rather than -1 and 1.
    EXPECT_NEAR(b.Min().x, 9.0f, 0.05f);
    EXPECT_NEAR(b.Max().x, 11.0f, 0.05f);
}

}  // namespace
}  // namespace physics_test
