// Forces wait for the next step and follow their mode; explosions fall off to nothing at the radius.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Reflect.h"

namespace physics_test {
namespace {

// Pushes its own body away from the origin in every fixed step (only reflected classes get FixedUpdate).
class ExplosionPusher : public eng::Component {
public:
    void FixedUpdate() override { GetComponent<eng::Rigidbody>()->AddExplosionForce(10, {0, 0, 0}, 4); }
};
LL_REFLECT_NAMED(ExplosionPusher, "ExplosionPusher") { r.Base<eng::Component>(); }

class ForceTest : public PhysicsTest {
protected:
    // A weightless-field body of mass 2 at the given place.
    eng::Rigidbody* Floating(Vec3 at, const char* name = "Body") {
        eng::Object* o = Make(name, at);
        o->AddComponent<eng::SphereCollider>()->radius = 0.25f;
        auto* b = AddBody(o);
        b->mass = 2;
        b->useGravity = false;
        b->angularDrag = 0;
        return b;
    }
};

struct ModeCase {
    eng::ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step of (10, 0, 0) on mass 2
};
class ForceModeTest : public ForceTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModeTest, OneStepOfForceChangesVelocityByItsMode) {
    eng::Rigidbody* b = Floating({0, 0, 0});
    Steps(1);
    b->AddForce({10, 0, 0}, GetParam().mode);
    EXPECT_EQ(b->velocity, Vec3{});  // nothing until the step
    Steps(1);
    EXPECT_NEAR(b->velocity.x, GetParam().expectedSpeed, 1e-4f);
    Steps(1);
    // Applied once: the speed holds without further pushes.
    EXPECT_NEAR(b->velocity.x, GetParam().expectedSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ModeCase{eng::ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ModeCase{eng::ForceMode::Acceleration, 10.0f * 0.02f},
                                           ModeCase{eng::ForceMode::Impulse, 10.0f / 2},
                                           ModeCase{eng::ForceMode::VelocityChange, 10.0f}));

TEST_F(ForceTest, TorqueSpinsAboutItsAxisAndKinematicBodiesIgnoreForces) {
    eng::Rigidbody* spinner = Floating({0, 0, 0});
    eng::Rigidbody* still = Floating({5, 0, 0}, "Still");
    still->isKinematic = true;
    Steps(1);
    spinner->AddTorque({0, 3, 0}, eng::ForceMode::VelocityChange);
    still->AddForce({0, 100, 0}, eng::ForceMode::VelocityChange);
    still->AddTorque({0, 100, 0}, eng::ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(spinner->angularVelocity.y, 3.0f, 1e-4f);
    EXPECT_NEAR(spinner->angularVelocity.x, 0.0f, 1e-4f);
    Steps(5);
    EXPECT_EQ(still->transform().position(), (Vec3{5, 0, 0}));
    EXPECT_EQ(still->transform().rotation().w, 1.0f);
}

// An impulse explosion of 100 with radius 10 at the origin, on a body at distance d along +x.
struct ExplosionCase {
    float distance;
    float expectedSpeed;  // 100 * (1 - d / 10) / mass 2
};
class ExplosionTest : public ForceTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionTest, PushFallsOffLinearlyToZeroAtTheRadius) {
    eng::Rigidbody* b = Floating({GetParam().distance, 0, 0});
    Steps(1);
    b->AddExplosionForce(100, {0, 0, 0}, 10, 0, eng::ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(b->velocity.x, GetParam().expectedSpeed, 1e-3f);
    EXPECT_NEAR(b->velocity.y, 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Distances, ExplosionTest,
                         ::testing::Values(ExplosionCase{1, 45}, ExplosionCase{5, 25}, ExplosionCase{9, 5},
                                           ExplosionCase{9.99f, 0.05f}, ExplosionCase{10, 0}, ExplosionCase{15, 0}));

TEST_F(ForceTest, ExplosionPushesAwayFromTheCentreAndUpwardsModifierLifts) {
    eng::Rigidbody* left = Floating({-3, 0, 4}, "Left");
    eng::Rigidbody* lifted = Floating({3, 0, 0}, "Lifted");
    Steps(1);
    left->AddExplosionForce(50, {0, 0, 0}, 10, 0, eng::ForceMode::Impulse);
    lifted->AddExplosionForce(50, {0, 0, 0}, 10, 3, eng::ForceMode::Impulse);
    Steps(1);
    // Away from the centre: along (-3, 0, 4) / 5, strength 50 * (1 - 5/10) / 2.
    EXPECT_NEAR(left->velocity.x, -0.6f * 12.5f, 1e-3f);
    EXPECT_NEAR(left->velocity.z, 0.8f * 12.5f, 1e-3f);
    // The modifier moves the centre down for the direction only: 45 degrees up, strength by true distance.
    const float s = 50 * (1 - 3.0f / 10) / 2;
    EXPECT_NEAR(lifted->velocity.x, s / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(lifted->velocity.y, s / std::sqrt(2.0f), 1e-3f);
}

TEST_F(ForceTest, ContinuousExplosionFromAFixedUpdateActsEachStep) {
    eng::Rigidbody* b = Floating({2, 0, 0});
    b->object().AddComponent<ExplosionPusher>();
    Steps(3);
    // About 10 * (1 - d/4) / 2 * 0.02 per step; d grows a little, so slightly less than 3 full steps.
    EXPECT_GT(b->velocity.x, 0.14f);
    EXPECT_LT(b->velocity.x, 0.15f);
}

}  // namespace
}  // namespace physics_test
