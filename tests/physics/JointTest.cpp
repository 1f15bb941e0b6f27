// Joints hold their bodies together under gravity, within their limits, and wait while a body is
// out of the world.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/Joints.h"

namespace physics_test {
namespace {

constexpr float kRadToDeg = 57.2957795f;
const Vec3 kPivot{0, 5, 0};

// A kinematic post at the pivot and a bar 1 unit to its +x side, level, free to fall.
class JointTest : public PhysicsTest {
protected:
    JointTest() {
        post = Make("Post", kPivot);
        AddBox(post, {0.1f, 0.1f, 0.1f});
        postBody = AddBody(post, true);
        bar = Make("Bar", kPivot + Vec3{1, 0, 0});
        AddBox(bar, {0.8f, 0.2f, 0.2f});
        barBody = AddBody(bar);
    }
    template <class J>
    J* Join(bool toPost = true) {
        auto* j = bar->AddComponent<J>();
        j->anchor = {-1, 0, 0};
        if (toPost) j->connectedBody = postBody;
        return j;
    }
    // Swings for two seconds and records the bar's angle below the level, about z (degrees,
    // negative downwards), its angle off the +x direction, and how far its pivot end strays.
    struct Swing {
        float lowest = 0, highest = 0, widest = 0, stray = 0, sideways = 0;
    };
    Swing Run(int steps = 100) {
        Swing s;
        for (int i = 0; i < steps; ++i) {
            Steps(1);
            const Vec3 d = bar->transform().position() - kPivot;
            const float angle = std::atan2(d.y, d.x) * kRadToDeg;
            s.lowest = std::min(s.lowest, angle);
            s.highest = std::max(s.highest, angle);
            s.widest = std::max(s.widest, std::acos(std::clamp(d.x / d.Magnitude(), -1.0f, 1.0f)) * kRadToDeg);
            const Vec3 end = bar->transform().TransformPoint({-1, 0, 0});
            s.stray = std::max(s.stray, (end - kPivot).Magnitude());
            s.sideways = std::max(s.sideways, std::fabs(d.z));
        }
        return s;
    }
    eng::Object *post, *bar;
    eng::Rigidbody *postBody, *barBody;
};

struct HingeCase {
    const char* name;
    bool useLimits;
    float minAngle, maxAngle;
    bool toPost;
    float lowestAtLeast, lowestAtMost;  // the bar's lowest angle lies in this range
};
class HingeTest : public JointTest, public ::testing::WithParamInterface<HingeCase> {};

TEST_P(HingeTest, TheBarSwingsAboutTheAxisAndStopsAtItsLimit) {
    const HingeCase& c = GetParam();
    auto* hinge = Join<eng::HingeJoint>(c.toPost);
    hinge->axis = {0, 0, 1};
    hinge->useLimits = c.useLimits;
    hinge->minAngle = c.minAngle;
    hinge->maxAngle = c.maxAngle;
    const Swing s = Run();
    EXPECT_TRUE(hinge->isActing());
    EXPECT_GE(s.lowest, c.lowestAtLeast);
    EXPECT_LE(s.lowest, c.lowestAtMost);
    EXPECT_LT(s.stray, 0.05f);     // the pivot end stays on the pivot
    EXPECT_LT(s.sideways, 0.02f);  // and the bar in the hinge's plane
}

INSTANTIATE_TEST_SUITE_P(Limits, HingeTest,
                         ::testing::Values(HingeCase{"Free", false, 0, 0, true, -181, -80},
                                           // Turning down about +z is turning negative: the lower limit holds it.
                                           HingeCase{"LimitedBelow", true, -30, 45, true, -34, -26},
                                           HingeCase{"LimitedAtRest", true, 0, 90, true, -4, 0},
                                           HingeCase{"ToTheWorld", true, -60, 10, false, -64, -56}),
                         [](const auto& info) { return std::string(info.param.name); });

// A door of 1 kg, 2 units wide, hinged at its edge about the vertical with limits -30..45 degrees,
// pushed by a torque every step: fast swings must stop at the limit, and the hinge edge stay put.
struct DoorCase {
    const char* name;
    float torque;  // about +y, N·m; negative pushes towards the lower limit
    bool toPost;
};
class DoorTest : public PhysicsTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(DoorTest, StaysWithinItsLimitsAndOnItsHinge) {
    const DoorCase& c = GetParam();
    const Vec3 edge{0, 1, 0};
    eng::Rigidbody* frame = nullptr;
    if (c.toPost) {
        eng::Object* post = Make("Frame", edge);
        AddBox(post, {0.1f, 2, 0.1f});
        frame = AddBody(post, true);
    }
    eng::Object* door = Make("Door", edge + Vec3{1, 0, 0});
    AddBox(door, {2, 2, 0.1f});
    eng::Rigidbody* body = AddBody(door);
    body->mass = 1;
    auto* hinge = door->AddComponent<eng::HingeJoint>();
    hinge->anchor = {-1, 0, 0};
    hinge->axis = {0, 1, 0};
    hinge->useLimits = true;
    hinge->minAngle = -30;
    hinge->maxAngle = 45;
    if (frame) hinge->connectedBody = frame;
    float lowest = 0, highest = 0, stray = 0;
    for (int i = 0; i < 150; ++i) {
        body->AddTorque({0, c.torque, 0});
        Steps(1);
        // Turning right-handed about +y takes +x towards -z.
        const Vec3 d = door->transform().TransformPoint({1, 0, 0}) - door->transform().TransformPoint({-1, 0, 0});
        const float angle = std::atan2(-d.z, d.x) * kRadToDeg;
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
        stray = std::max(stray, (door->transform().TransformPoint(hinge->anchor) - edge).Magnitude());
    }
    EXPECT_TRUE(hinge->isActing());
    if (c.torque < 0) {
        EXPECT_GT(lowest, -33.0f);
        EXPECT_LT(lowest, -27.0f);  // it did reach the limit
        EXPECT_LT(highest, 3.0f);
    } else {
        EXPECT_LT(highest, 48.0f);
        EXPECT_GT(highest, 42.0f);
        EXPECT_GT(lowest, -3.0f);
    }
    EXPECT_LT(stray, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Torques, DoorTest,
                         ::testing::Values(DoorCase{"Closing100", -100, false}, DoorCase{"Closing2000", -2000, false},
                                           DoorCase{"Opening100", 100, false}, DoorCase{"Opening2000", 2000, false},
                                           DoorCase{"Closing2000OnAPost", -2000, true},
                                           DoorCase{"Opening2000OnAPost", 2000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ConeCase {
    const char* name;
    float swing;
    float widestAtLeast, widestAtMost;
};
class ConeTest : public JointTest, public ::testing::WithParamInterface<ConeCase> {};

TEST_P(ConeTest, TheBarSwingsWithinItsCone) {
    const ConeCase& c = GetParam();
    auto* cone = Join<eng::ConeTwistJoint>();
    cone->swingSpan1 = cone->swingSpan2 = c.swing;
    cone->twistSpan = 10;
    const Swing s = Run();
    EXPECT_GE(s.widest, c.widestAtLeast);
    EXPECT_LE(s.widest, c.widestAtMost);
    EXPECT_LT(s.stray, 0.08f);  // a cone's limit is softer than a hinge's
}

INSTANTIATE_TEST_SUITE_P(Spans, ConeTest,
                         ::testing::Values(ConeCase{"Narrow", 20, 15, 26}, ConeCase{"Wide", 60, 54, 66}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointTest, AFixedJointKeepsTheRestPlacement) {
    Join<eng::FixedJoint>();
    const Swing s = Run();
    EXPECT_GT(s.lowest, -2.0f);
    EXPECT_NEAR((bar->transform().position() - (kPivot + Vec3{1, 0, 0})).Magnitude(), 0, 0.03f);
    EXPECT_GT(std::fabs(eng::Quat::Dot(bar->transform().rotation(), eng::Quat::Identity())), 0.999f);
}

TEST_F(JointTest, AChainOfDynamicBodiesHangsTogether) {
    auto* hinge = Join<eng::HingeJoint>();
    hinge->axis = {0, 0, 1};
    // A second bar beyond the first, fixed to it.
    eng::Object* tip = Make("Tip", kPivot + Vec3{2, 0, 0});
    AddBox(tip, {0.8f, 0.2f, 0.2f});
    AddBody(tip);
    auto* weld = tip->AddComponent<eng::FixedJoint>();
    weld->anchor = {-0.5f, 0, 0};
    weld->connectedBody = barBody;
    // It swings as one pendulum: through the bottom, with both links keeping their lengths.
    float lowestTip = kPivot.y, reachError = 0, linkError = 0;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        const Vec3 t = tip->transform().position();
        lowestTip = std::min(lowestTip, t.y);
        reachError = std::max(reachError, std::fabs((t - kPivot).Magnitude() - 2));
        linkError = std::max(linkError, std::fabs((t - bar->transform().position()).Magnitude() - 1));
    }
    EXPECT_LT(lowestTip, kPivot.y - 1.9f);
    EXPECT_LT(reachError, 0.08f);
    EXPECT_LT(linkError, 0.04f);
}

TEST_F(JointTest, ADisabledJointLetsGo) {
    auto* fixed = Join<eng::FixedJoint>();
    Run(10);
    fixed->SetEnabled(false);
    EXPECT_EQ(world().jointCount(), 0);
    Run(25);
    EXPECT_LT(bar->transform().position().y, kPivot.y - 1);
}

TEST_F(JointTest, AJointWaitsWhileItsNamedBodyIsAwayAndHoldsAgainWhenItReturns) {
    auto* fixed = Join<eng::FixedJoint>();
    Run(5);
    ASSERT_TRUE(fixed->isActing());
    postBody->SetEnabled(false);
    Run(10);
    EXPECT_FALSE(fixed->isActing());
    EXPECT_LT(bar->transform().position().y, kPivot.y - 0.1f);  // falls: not pinned to the world
    // Back: the joint holds again, with the placement of that moment as its rest.
    barBody->useGravity = false;
    barBody->velocity = {};
    postBody->SetEnabled(true);
    Run(2);
    EXPECT_TRUE(fixed->isActing());
    const Vec3 held = bar->transform().position();
    barBody->useGravity = true;
    Run(20);
    EXPECT_NEAR((bar->transform().position() - held).Magnitude(), 0, 0.05f);
}

TEST_F(JointTest, DestroyingEitherBodyEndsTheJointQuietly) {
    Join<eng::HingeJoint>();
    Run(5);
    eng::Destroy(post);
    Run(10);
    EXPECT_LT(bar->transform().position().y, kPivot.y - 0.1f);
    eng::Destroy(bar);
    Steps(2);  // the bar is gone: no swing to record
    EXPECT_EQ(world().jointCount(), 0);
}

TEST_F(PhysicsTest, AJointWithoutABodyOnItsObjectSaysSoOnceAndHoldsNothing) {
    eng::Log::Clear();
    eng::Object* loose = Make("Loose", {0, 2, 0});
    loose->AddComponent<eng::HingeJoint>();
    Steps(3);
    EXPECT_FALSE(loose->GetComponent<eng::HingeJoint>()->isActing());
    int warnings = 0;
    for (const auto& e : eng::Log::Entries())
        if (e.text.find("Joint on Loose has no Rigidbody") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(JointTest, ChangingALimitRebuildsTheJoint) {
    auto* hinge = Join<eng::HingeJoint>();
    hinge->axis = {0, 0, 1};
    hinge->useLimits = true;
    hinge->minAngle = 0;
    hinge->maxAngle = 10;
    EXPECT_GT(Run(30).lowest, -4);
    hinge->minAngle = -45;
    EXPECT_LT(Run(50).lowest, -40);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A small ragdoll: a torso with an arm hinged to it, both kinematic while "animated".
TEST_F(PhysicsTest, AHierarchyOfBodiesGoesLimpAndBackToKinematic) {
    Ground();
    eng::Object* root = Make("Root", {0, 0, 0});
    eng::Object* torso = Make("Torso", {0, 2, 0}, &root->transform());
    AddBox(torso, {0.5f, 0.8f, 0.3f});
    auto* torsoBody = AddBody(torso, true);
    eng::Object* arm = Make("Arm", {0.55f, 2, 0}, &torso->transform());
    AddBox(arm, {0.6f, 0.15f, 0.15f});
    AddBody(arm, true);
    auto* shoulder = arm->AddComponent<eng::HingeJoint>();
    shoulder->anchor = {-0.3f, 0, 0};
    shoulder->axis = {0, 0, 1};
    shoulder->connectedBody = torsoBody;
    Steps(20);
    EXPECT_FLOAT_EQ(torso->transform().position().y, 2);  // kinematic: held where it is put
    EXPECT_EQ(eng::SetKinematicInHierarchy(*root, false), 2);
    Steps(60);
    // Limp: fallen to the ground, the arm still at the shoulder.
    EXPECT_LT(torso->transform().position().y, 0.6f);
    EXPECT_TRUE(shoulder->isActing());
    const Vec3 joint = torso->transform().TransformPoint({0.25f, 0, 0});
    EXPECT_LT((arm->transform().TransformPoint({-0.3f, 0, 0}) - joint).Magnitude(), 0.1f);
    // Kinematic again: follows its transform, no longer falls.
    EXPECT_EQ(eng::SetKinematicInHierarchy(*root, true), 2);
    Steps(1);
    torso->transform().SetPosition({0, 3, 0});
    Steps(10);
    EXPECT_FLOAT_EQ(torso->transform().position().y, 3);
    EXPECT_TRUE(torsoBody->isKinematic);
}

}  // namespace
}  // namespace physics_test
