// Bodies: resting, kinematic behaviour, switching, teleports, compound bodies, leaving the world.
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// The unit box falls 2.5 m before it touches the ground at height 0. That takes about 0.7 s of the
// 3 s that 150 steps of 0.02 s last, and the rest is time to settle.
TEST_F(PhysicsTest, DynamicBoxComesToRestOnStaticGround) {
    Ground();
    eng::Object* box = DynamicBox("Box", {0, 3, 0});
    Steps(150);
    auto* body = box->GetComponent<eng::Rigidbody>();
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-3f);
    EXPECT_LT(body->velocity.Magnitude(), 0.05f);
    // Upright: its up axis still points up.
    EXPECT_GT(box->transform().up().y, 0.999f);
}

// The platform is 1 high and centred at 2, so its top is at 2.5 and the box rests with its centre
// at 3. The platform's height is compared exactly, because neither gravity nor a mass of 50 may
// move it at all.
TEST_F(PhysicsTest, KinematicBodyIgnoresGravityAndHits) {
    eng::Object* platform = Make("Platform", {0, 2, 0});
    AddBox(platform, {4, 1, 4});
    AddBody(platform, true);
    eng::Object* box = DynamicBox("Box", {0, 5, 0});
    box->GetComponent<eng::Rigidbody>()->mass = 50;
    Steps(150);
    EXPECT_EQ(platform->transform().position().y, 2.0f);
    EXPECT_NEAR(box->transform().position().y, 3.0f, 0.03f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    Ground();
    eng::Object* pusher = Make("Pusher", {-3, 0.5f, 0});
    AddBox(pusher);
    AddBody(pusher, true);
    eng::Object* box = DynamicBox("Box", {0, 0.5f, 0});
    Steps(10);
    // Forty moves of 0.1 m take the pusher from -3 to 1, one per step, so that it sweeps along and
    // does not jump over the box. Its front face ends at 1.5, which puts a pushed box near 2; the
    // limit of 1.4 leaves some room.
    for (int i = 0; i < 40; ++i) {
        pusher->transform().SetPosition(pusher->transform().position() + Vec3{0.1f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
    // The box was shoved ahead of the pusher, not left where it stood.
    EXPECT_GT(box->transform().position().x, 1.4f);
}

// A kinematic body pushes with the speed its moves give it, however it came to be kinematic and in
// the world: Bullet's own bookkeeping of such bodies is fixed when they are added.
enum class KinematicHow { FromTheStart, SwitchedFromDynamic, ReaddedByALayerChange, DisabledAndEnabled };

class KinematicPushTest : public PhysicsTest, public ::testing::WithParamInterface<KinematicHow> {};

TEST_P(KinematicPushTest, ThePushedBoxTakesThePushersSpeed) {
    Ground();
    eng::Object* pusher = Make("Pusher", {-3, 0.5f, 0});
    AddBox(pusher);
    auto* body = AddBody(pusher, GetParam() != KinematicHow::SwitchedFromDynamic);
    body->useGravity = false;
    eng::Object* box = DynamicBox("Box", {0, 0.5f, 0});
    Steps(10);
    switch (GetParam()) {
        case KinematicHow::FromTheStart: break;
        case KinematicHow::SwitchedFromDynamic: body->isKinematic = true; break;
        case KinematicHow::ReaddedByALayerChange: eng::Physics::IgnoreLayerCollision(5, 6); break;
        case KinematicHow::DisabledAndEnabled:
            body->SetEnabled(false);
            Steps(1);
            body->SetEnabled(true);
            break;
    }
    Steps(1);
    pusher->transform().SetPosition({-3, 0.5f, 0});
    Steps(1);
    // 5 units a second: a tenth of a unit a step. Without the pusher's speed the box only gets
    // the push that undoes the overlap, far less than this.
    float fastest = 0;
    for (int i = 0; i < 30; ++i) {
        pusher->transform().SetPosition(pusher->transform().position() + Vec3{0.1f, 0, 0});
        Steps(1);
        fastest = std::max(fastest, box->GetComponent<eng::Rigidbody>()->velocity.x);
    }
    EXPECT_GT(fastest, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Ways, KinematicPushTest,
                         ::testing::Values(KinematicHow::FromTheStart, KinematicHow::SwitchedFromDynamic,
                                           KinematicHow::ReaddedByALayerChange, KinematicHow::DisabledAndEnabled));

TEST_F(PhysicsTest, SwitchingKinematicMidFlightHoldsThenDropsFromRest) {
    eng::Object* box = DynamicBox("Box", {0, 20, 0});
    auto* body = box->GetComponent<eng::Rigidbody>();
    Steps(20);
    // After 20 steps the speed is about 9.81 * 0.4 = 3.9 m/s, so there is real motion for the
    // switch to take away.
    ASSERT_LT(body->velocity.y, -3.0f);
    body->isKinematic = true;
    Steps(1);
    const float held = box->transform().position().y;
    Steps(20);
    EXPECT_EQ(box->transform().position().y, held);
    EXPECT_EQ(body->velocity, Vec3{});
    body->isKinematic = false;
    Steps(1);
    // Falling again, from rest: one step of gravity, not the speed it had before.
    EXPECT_NEAR(body->velocity.y, -9.81f * 0.02f, 1e-3f);
    // With the step before, these make eleven steps of free fall from rest, about 0.26 m.
    Steps(10);
    EXPECT_LT(box->transform().position().y, held - 0.1f);
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsIt) {
    eng::Object* box = DynamicBox("Box", {0, 10, 0});
    Steps(5);
    box->transform().SetPosition({7, 30, -2});
    Steps(1);
    const Vec3 p = box->transform().position();
    EXPECT_NEAR(p.x, 7, 1e-4f);
    EXPECT_NEAR(p.z, -2, 1e-4f);
    // The wider tolerance covers the fall during the one step after the teleport, about 0.02 m.
    EXPECT_NEAR(p.y, 30, 0.1f);
}

// The parent has a body but no collider of its own; the boxes of its children give it a shape.
// They start 2 m apart and must stay so, because a single body moves both.
TEST_F(PhysicsTest, ChildCollidersMoveWithTheParentsBody) {
    Ground();
    eng::Object* root = Make("Cart", {0, 4, 0});
    auto* body = AddBody(root);
    eng::Object* left = Make("Left", {-1, 4, 0}, &root->transform());
    eng::Object* right = Make("Right", {1, 4, 0}, &root->transform());
    auto* lc = AddBox(left);
    auto* rc = AddBox(right);
    Steps(150);
    EXPECT_EQ(lc->attachedRigidbody(), body);
    EXPECT_EQ(rc->attachedRigidbody(), body);
    // Both halves rest on the ground together.
    EXPECT_NEAR(left->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(right->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(right->transform().position().x - left->transform().position().x, 2.0f, 1e-3f);
}

// With gravity off, 10 steps at 1 m/s make 0.2 m. The part sinks to 9.8 with the body and stays
// there once it is detached, while the root goes on to 9.6.
TEST_F(PhysicsTest, ReparentingAColliderMovesItBetweenStaticAndABody) {
    eng::Object* root = Make("Root", {0, 10, 0});
    auto* body = AddBody(root);
    body->useGravity = false;
    AddBox(root);
    eng::Object* part = Make("Part", {3, 10, 0});
    auto* partCollider = AddBox(part);
    Steps(1);
    ASSERT_EQ(partCollider->attachedRigidbody(), nullptr);
    part->transform().SetParent(&root->transform());
    body->velocity = {0, -1, 0};
    Steps(10);
    EXPECT_EQ(partCollider->attachedRigidbody(), body);
    EXPECT_NEAR(part->transform().position().y, 10 - 0.2f, 1e-3f);
    part->transform().SetParent(nullptr);
    Steps(10);
    EXPECT_EQ(partCollider->attachedRigidbody(), nullptr);
    EXPECT_NEAR(part->transform().position().y, 10 - 0.2f, 1e-3f);
    EXPECT_NEAR(root->transform().position().y, 10 - 0.4f, 1e-3f);
}

// Once static, the box stays at height 1 with its top at 1.5, so a unit box that falls onto it
// stops with its centre at 2.
TEST_F(PhysicsTest, RemovingTheBodyLeavesItsCollidersStatic) {
    eng::Object* box = DynamicBox("Box", {0, 1, 0});
    auto* collider = box->GetComponent<eng::BoxCollider>();
    box->GetComponent<eng::Rigidbody>()->useGravity = false;  // still for the frame the body lives
    engine.Destroy(box->GetComponent<eng::Rigidbody>());
    Steps(1);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    eng::Object* falling = DynamicBox("Falling", {0, 4, 0});
    Steps(150);
    EXPECT_NEAR(falling->transform().position().y, 2.0f, 0.03f);
    EXPECT_EQ(box->transform().position().y, 1.0f);
}

// Taking the ground out of the world lets the box fall; putting it back catches a new box again.
struct LeaveCase {
    const char* name;
    void (*leave)(eng::Object* ground);
    void (*back)(eng::Object* ground);
};
class LeaveWorldTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveWorldTest, GroundOutOfTheWorldLetsBoxesFallAndBackCatchesThem) {
    eng::Object* ground = Ground();
    eng::Object* box = DynamicBox("Box", {0, 2, 0});
    Steps(100);
    ASSERT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    GetParam().leave(ground);
    // A resting body may be asleep and would then not notice that its support is gone. Awake, it
    // falls almost 5 m in the 50 steps that follow.
    box->GetComponent<eng::Rigidbody>()->WakeUp();
    Steps(50);
    EXPECT_LT(box->transform().position().y, -1.0f);
    GetParam().back(ground);
    eng::Object* second = DynamicBox("Second", {5, 2, 5});
    Steps(100);
    EXPECT_NEAR(second->transform().position().y, 0.5f, 0.03f);
}

// Runs the test once for each way of taking the ground out. The case name becomes part of the test
// name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveWorldTest,
    ::testing::Values(LeaveCase{"DisableCollider",
                                [](eng::Object* g) { g->GetComponent<eng::BoxCollider>()->SetEnabled(false); },
                                [](eng::Object* g) { g->GetComponent<eng::BoxCollider>()->SetEnabled(true); }},
                      LeaveCase{"DeactivateObject", [](eng::Object* g) { g->SetActive(false); },
                                [](eng::Object* g) { g->SetActive(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ShapeFollowsScaleAndSizeChanges) {
    Ground();
    eng::Object* box = DynamicBox("Box", {0, 3, 0});
    // Scale 2 makes the unit box 2 high, so it rests at 1. The later size of 2 in y is scaled as
    // well, which makes it 4 high and lifts the resting height to 2.
    box->transform().SetLocalScale({2, 2, 2});
    Steps(150);
    EXPECT_NEAR(box->transform().position().y, 1.0f, 0.03f);
    box->GetComponent<eng::BoxCollider>()->size = {1, 2, 1};
    // The taller shape reaches 1 m into the ground at first, and the body has to be awake to be
    // pushed out of it.
    box->GetComponent<eng::Rigidbody>()->WakeUp();
    Steps(100);
    EXPECT_NEAR(box->transform().position().y, 2.0f, 0.05f);
}

TEST_F(PhysicsTest, GravitySwitchDragAndFrozenAxes) {
    eng::Object* floating = DynamicBox("Floating", {0, 10, 0});
    auto* fb = floating->GetComponent<eng::Rigidbody>();
    fb->useGravity = false;
    fb->drag = 1;
    fb->velocity = {10, 0, 0};
    eng::Object* frozen = DynamicBox("Frozen", {20, 10, 0});
    // Gravity still acts on this body; it keeps its height only because movement along y is
    // frozen.
    frozen->GetComponent<eng::Rigidbody>()->constraints = eng::kFreezePositionY;
    Steps(50);
    EXPECT_NEAR(floating->transform().position().y, 10.0f, 1e-4f);
    // Drag 1 at 0.02 s steps: 10 / 1.02^50 after one second.
    EXPECT_NEAR(fb->velocity.x, 10.0f / std::pow(1.02f, 50.0f), 0.05f);
    EXPECT_NEAR(frozen->transform().position().y, 10.0f, 1e-4f);
    fb->useGravity = true;
    Steps(10);
    EXPECT_LT(fb->velocity.y, -1.0f);
}

TEST_F(PhysicsTest, MovePositionMovesAKinematicBodyAtTheStep) {
    eng::Object* o = Make("Mover", {0, 0, 0});
    AddBox(o);
    auto* body = AddBody(o, true);
    // This only sets the goal. The transform still reads zero right after the call, and the next
    // step brings the body there.
    body->MovePosition({3, 1, 0});
    EXPECT_EQ(o->transform().position(), Vec3{});
    Steps(1);
    EXPECT_NEAR(o->transform().position().x, 3, 1e-5f);
    EXPECT_NEAR(body->position().y, 1, 1e-5f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A ragdoll's limbs may be children of other limbs: each dynamic body keeps its own simulated
// pose whatever order the bodies joined in.
TEST_F(PhysicsTest, NestedDynamicBodiesEachFollowTheirOwnSimulation) {
    // Both orders of adding the bodies are tried. Moving a parent's transform also carries its
    // child along, so the child's own simulated pose has to win whichever body came first.
    for (bool childFirst : {false, true}) {
        SCOPED_TRACE(childFirst);
        eng::Object* parent = Make("Parent", {0, 10, 0});
        eng::Object* child = Make("Child", {3, 10, 0}, &parent->transform());
        AddBox(parent);
        AddBox(child);
        eng::Rigidbody* childBody = nullptr;
        if (childFirst) childBody = AddBody(child);
        auto* parentBody = AddBody(parent);
        if (!childFirst) childBody = AddBody(child);
        parentBody->useGravity = false;
        parentBody->velocity = {0, 0, 2};  // drifts sideways, no fall
        Steps(25);                         // half a second
        // The child falls freely from where it started; its parent's drift does not carry it.
        EXPECT_NEAR(parent->transform().position().z, 1.0f, 0.02f);
        EXPECT_NEAR(child->transform().position().z, 0.0f, 0.02f);
        // Half a second of free fall is about 1.23 m. Adding it up in steps of 0.02 s gives about
        // 1.27 m, which the tolerance of 0.1 allows for.
        EXPECT_NEAR(child->transform().position().y, 10 - 0.5f * 9.81f * 0.25f, 0.1f);
        EXPECT_NEAR(childBody->position().z, 0.0f, 0.02f);
        // Takes the parent away and lets a step pass, so the second order starts without it.
        eng::Destroy(parent);
        Steps(1);
    }
}

// A stack at rest sleeps; whichever way its lower box leaves the world, the box on it falls.
struct SupportCase {
    const char* name;
    void (*leave)(eng::Object& lower);
};
class SupportLeaves : public PhysicsTest, public ::testing::WithParamInterface<SupportCase> {};

TEST_P(SupportLeaves, TheSleepingBoxOnItFalls) {
    Ground();
    eng::Object* lower = DynamicBox("Lower", {0, 0.5f, 0});
    eng::Object* upper = DynamicBox("Upper", {0, 1.5f, 0});
    // As a tower's blocks: they may only move up and down.
    for (eng::Object* o : {lower, upper}) o->GetComponent<eng::Rigidbody>()->constraints = 122;
    Steps(300);
    ASSERT_TRUE(upper->GetComponent<eng::Rigidbody>()->IsSleeping());
    ASSERT_NEAR(upper->transform().position().y, 1.5f, 0.03f);
    GetParam().leave(*lower);
    Steps(50);
    EXPECT_NEAR(upper->transform().position().y, 0.5f, 0.05f) << "the upper box hangs where the lower held it";
}

INSTANTIATE_TEST_SUITE_P(Ways, SupportLeaves,
                         ::testing::Values(SupportCase{"Deactivated", [](eng::Object& o) { o.SetActive(false); }},
                                           SupportCase{"Destroyed", [](eng::Object& o) { eng::Destroy(&o); }},
                                           SupportCase{"BodyAndColliderDisabled",
                                                       [](eng::Object& o) {
                                                           o.GetComponent<eng::Rigidbody>()->SetEnabled(false);
                                                           o.GetComponent<eng::BoxCollider>()->SetEnabled(false);
                                                       }},
                                           SupportCase{"ColliderDisabled",
                                                       [](eng::Object& o) {
                                                           o.GetComponent<eng::BoxCollider>()->SetEnabled(false);
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test

namespace physics_test {

// A body rebuilt in the same frame as its transform was moved by code (a carried piece let go: it
// turns dynamic, solid or onto another layer where it stands) takes its shape where it stands, not
// one move away from it: the shape is built around the transform's pose, which the body then takes.
TEST_F(PhysicsTest, ABodyRebuiltRightAfterAMoveKeepsItsShapeOnIt) {
    const struct {
        const char* what;
        void (*change)(eng::Object&);
    } cases[] = {
        {"turned dynamic", [](eng::Object& o) { o.GetComponent<eng::Rigidbody>()->isKinematic = false; }},
        {"turned solid", [](eng::Object& o) { o.GetComponent<eng::BoxCollider>()->isTrigger = false; }},
        {"moved to another layer", [](eng::Object& o) { o.layer = 15; }},
    };
    for (const auto& c : cases) {
        eng::Object* piece = Make("Piece", {0, 5, 0});
        AddBox(piece, {1, 1, 1}, true);
        AddBody(piece, true);
        Steps(1);
        piece->transform().SetPosition({4, 5, 0});
        c.change(*piece);
        world().SyncTransforms();
        const eng::Bounds b = world().BoundsOf(*piece->GetComponent<eng::BoxCollider>());
        EXPECT_NEAR(b.center.x, 4, 1e-4f) << c.what;
        EXPECT_NEAR(b.center.y, 5, 1e-4f) << c.what;
        engine.Destroy(piece);
        Steps(1);
    }
}

}  // namespace physics_test
