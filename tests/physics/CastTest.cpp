// Shape casts: sphere, box and capsule swept along a line, with the ray casts' mask, trigger and
// distance rules, and what only a shape with a width can hit.
#include <functional>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Q = eng::QueryTriggerInteraction;
using Names = std::vector<std::string>;

// Along +z: unit boxes at z = 5 (layer 0), 10 (layer 0, trigger), 15 (layer 3) and 20 (ignore-raycast layer).
class CastTest : public PhysicsTest {
protected:
    CastTest() {
        Target("Near", 5, 0, false);
        Target("Trigger", 10, 0, true);
        Target("Far", 15, 3, false);
        Target("Hidden", 20, eng::Physics::kIgnoreRaycastLayer, false);
    }
    void Target(const char* name, float z, int layer, bool trigger) {
        eng::Object* o = Make(name, {0, 0, z});
        o->layer = layer;
        AddBox(o, {1, 1, 1}, trigger);
    }
};

// One shape of each kind, cast from (x, 0, z0) along +z; `front` is how far its leading face sits
// ahead of its start point.
struct Shape {
    const char* name;
    float front;
    std::function<bool(Vec3, eng::RaycastHit&, float, int, Q)> cast;
    std::function<std::vector<eng::RaycastHit>(Vec3, float, int, Q)> castAll;
};
const Vec3 kForward{0, 0, 1};
const Shape kShapes[] = {
    {"Sphere", 0.3f,
     [](Vec3 o, eng::RaycastHit& h, float d, int m, Q q) {
         return eng::Physics::SphereCast(o, 0.3f, kForward, h, d, m, q);
     },
     [](Vec3 o, float d, int m, Q q) { return eng::Physics::SphereCastAll(o, 0.3f, kForward, d, m, q); }},
    {"Box", 0.2f,
     [](Vec3 o, eng::RaycastHit& h, float d, int m, Q q) {
         return eng::Physics::BoxCast(o, {0.3f, 0.3f, 0.2f}, kForward, h, eng::Quat::Identity(), d, m, q);
     },
     [](Vec3 o, float d, int m, Q q) {
         return eng::Physics::BoxCastAll(o, {0.3f, 0.3f, 0.2f}, kForward, eng::Quat::Identity(), d, m, q);
     }},
    // Lying along x, so its width across the path is its height.
    {"Capsule", 0.25f,
     [](Vec3 o, eng::RaycastHit& h, float d, int m, Q q) {
         return eng::Physics::CapsuleCast(o - Vec3{0.3f, 0, 0}, o + Vec3{0.3f, 0, 0}, 0.25f, kForward, h, d, m, q);
     },
     [](Vec3 o, float d, int m, Q q) {
         return eng::Physics::CapsuleCastAll(o - Vec3{0.3f, 0, 0}, o + Vec3{0.3f, 0, 0}, 0.25f, kForward, d, m, q);
     }},
};

struct CastCase {
    const char* name;
    Vec3 origin;
    float maxDistance;
    int mask;
    Q triggers;
    const char* nearest;  // null: no hit
    Names all;
};
const CastCase kCases[] = {
    {"Default",
     {0, 0, 0},
     eng::Physics::kInfinity,
     eng::Physics::kDefaultRaycastLayers,
     Q::UseGlobal,
     "Near",
     {"Near", "Trigger", "Far"}},
    {"NoTriggersAllLayers",
     {0, 0, 0},
     eng::Physics::kInfinity,
     eng::Physics::kAllLayers,
     Q::Ignore,
     "Near",
     {"Near", "Far", "Hidden"}},
    {"OnlyLayer3", {0, 0, 0}, eng::Physics::kInfinity, 1 << 3, Q::Collide, "Far", {"Far"}},
    {"ShortOfNear", {0, 0, 0}, 4.0f, eng::Physics::kAllLayers, Q::Collide, nullptr, {}},
    {"EmptyMask", {0, 0, 0}, eng::Physics::kInfinity, 0, Q::Collide, nullptr, {}},
    // A ray here passes beside the boxes (their faces are at x = 0.5); a shape 0.25 wide or more does not.
    {"BesideTheRay",
     {0.7f, 0, 0},
     eng::Physics::kInfinity,
     eng::Physics::kAllLayers,
     Q::Ignore,
     "Near",
     {"Near", "Far", "Hidden"}},
    {"WideOfEverything", {1.5f, 0, 0}, eng::Physics::kInfinity, eng::Physics::kAllLayers, Q::Collide, nullptr, {}},
    // Starting inside Near: what the shape overlaps at its start is no hit.
    {"StartInside",
     {0, 0, 5},
     eng::Physics::kInfinity,
     eng::Physics::kAllLayers,
     Q::Collide,
     "Trigger",
     {"Trigger", "Far", "Hidden"}},
};

class CastCaseTest : public CastTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(CastCaseTest, HitsMatchMaskDistanceAndTriggerRule) {
    const Shape& shape = kShapes[std::get<0>(GetParam())];
    const CastCase& c = kCases[std::get<1>(GetParam())];
    eng::RaycastHit hit;
    const bool any = shape.cast(c.origin, hit, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(any, c.nearest != nullptr);
    Names names;
    std::vector<eng::RaycastHit> all = shape.castAll(c.origin, c.maxDistance, c.mask, c.triggers);
    for (const auto& h : all) names.push_back(h.collider->object().name);
    EXPECT_EQ(names, c.all);
    if (!any) return;
    EXPECT_EQ(hit.collider->object().name, c.nearest);
    ASSERT_FALSE(all.empty());
    EXPECT_NEAR(all.front().distance, hit.distance, 1e-4f);
    if (c.origin.x != 0) return;  // off centre, a sphere meets the box's edge, not its face
    // The leading face stops on the target's near face (z = target - 0.5), give or take the margins.
    const float targetZ = hit.collider->transform().position().z;
    EXPECT_NEAR(hit.distance, targetZ - 0.5f - shape.front - c.origin.z, 0.05f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, targetZ - 0.5f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(ShapesAndCases, CastCaseTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(kShapes))),
                                            ::testing::Range(0, int(std::size(kCases)))),
                         [](const auto& info) {
                             return std::string(kShapes[std::get<0>(info.param)].name) +
                                    kCases[std::get<1>(info.param)].name;
                         });

TEST_F(CastTest, ATurnedBoxIsCastTurned) {
    // A box long along x misses at x = 1.5; turned a quarter about z it is long along y and still misses,
    // turned about y it reaches across x and hits.
    EXPECT_TRUE(eng::Physics::BoxCast({1.5f, 0, 0}, {1.2f, 0.1f, 0.1f}, kForward));
    EXPECT_FALSE(eng::Physics::BoxCast({1.5f, 0, 0}, {1.2f, 0.1f, 0.1f}, kForward, eng::Quat::Euler(0, 0, 90)));
    EXPECT_FALSE(eng::Physics::BoxCast({1.5f, 0, 0}, {0.1f, 0.1f, 0.1f}, kForward));
}

TEST_F(CastTest, DegenerateCastsHitNothing) {
    EXPECT_FALSE(eng::Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 0}));
    EXPECT_FALSE(eng::Physics::SphereCast({0, 0, 0}, 0, kForward));
    EXPECT_FALSE(eng::Physics::BoxCast({0, 0, 0}, {0.3f, 0, 0.3f}, kForward));
    EXPECT_FALSE(eng::Physics::SphereCast({0, 0, 0}, 0.3f, kForward, 0));
    // A capsule whose two points coincide is a sphere.
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::CapsuleCast({0, 0, 0}, {0, 0, 0}, 0.3f, kForward, hit));
    EXPECT_NEAR(hit.distance, 4.2f, 0.05f);
}

TEST_F(PhysicsTest, ACastSeesABodysChildColliderAndMovedColliders) {
    eng::Object* root = Make("Root", {0, 0, 0});
    auto* body = AddBody(root, true);
    eng::Object* arm = Make("Arm", {3, 0, 0}, &root->transform());
    auto* armCollider = AddBox(arm);
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::SphereCast({3, 5, 0}, 0.5f, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, armCollider);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.distance, 4.0f, 0.05f);
    root->transform().SetPosition({0, -2, 0});
    ASSERT_TRUE(eng::Physics::SphereCast({3, 5, 0}, 0.5f, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 0.05f);
}

}  // namespace
}  // namespace physics_test
