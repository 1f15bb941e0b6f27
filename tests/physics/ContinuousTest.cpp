// Continuous bodies: a fast body meets every thin target on its way, whatever its starting point,
// with the same enter/exit messages as a slow one.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr float kDt = 0.02f;
constexpr float kHammerSpeed = 60;  // the fastest throw: 1.2 units per step
constexpr float kPlankThickness = 0.2f;

// Moves its object along +z at a fixed speed in the physics step, as the hammer's mover does.
class Mover : public eng::Component {
public:
    float speed = 0;
    void FixedUpdate() override {
        Vec3 p = transform().position();
        p.z += speed * kDt;
        transform().SetPosition(p);
    }
};

class ContinuousTest : public PhysicsTest {
protected:
    // A static plank across the z axis at the given z, 0.2 thick.
    eng::Object* Plank(const std::string& name, float z, bool trigger = false) {
        eng::Object* p = Make(name, {0, 0, z});
        AddBox(p, {2, 2, kPlankThickness}, trigger);
        return p;
    }
    // A 0.15-radius ball moving along +z from the given z.
    eng::Object* Hammer(float z, bool trigger, bool kinematic, float speed) {
        eng::Object* h = Make("Hammer", {0, 0, z});
        auto* sphere = h->AddComponent<eng::SphereCollider>();
        sphere->radius = 0.15f;
        sphere->isTrigger = trigger;
        auto* body = AddBody(h, kinematic);
        body->useGravity = false;
        body->collisionDetectionMode = eng::CollisionDetectionMode::Continuous;
        if (kinematic)
            h->AddComponent<Mover>()->speed = speed;
        else
            body->velocity = {0, 0, speed};
        return h;
    }
};

// How a hammer flies at a thin target: what it is, what the target is, and how it is moved.
enum class Drive { Transform, MovePosition, Velocity, UpdateThenQuery };
struct FlyCase {
    const char* name;
    bool hammerIsTrigger;
    bool kinematic;
    Drive drive;
};
const FlyCase kFlights[] = {
    {"KinematicTriggerMovedByTransform", true, true, Drive::Transform},
    {"KinematicTriggerMovedByMovePosition", true, true, Drive::MovePosition},
    {"KinematicSolidThroughATriggerGate", false, true, Drive::Transform},
    {"DynamicSolidThroughATriggerGate", false, false, Drive::Velocity},
    {"DynamicTriggerThroughASolidPlank", true, false, Drive::Velocity},
    // Moved every frame instead of every step, and a query in between brings physics up to date.
    {"KinematicTriggerMovedInUpdateBeforeAQuery", true, true, Drive::UpdateThenQuery},
};

// Moves its body with MovePosition along +z, as a kinematic mover in the physics step may.
class BodyMover : public eng::Component {
public:
    float speed = 0;
    void FixedUpdate() override {
        auto* body = object().GetComponent<eng::Rigidbody>();
        body->MovePosition(body->position() + Vec3{0, 0, speed * kDt});
    }
};

// Moves its object in Update and then casts a ray, which syncs physics with the moved transform.
class UpdateMoverWithQuery : public eng::Component {
public:
    float speed = 0;
    void Update() override {
        Vec3 p = transform().position();
        p.z += speed * kDt;
        transform().SetPosition(p);
        eng::Physics::Raycast({50, 50, 50}, {0, 1, 0});
    }
};

// Eight starts spread over one step's travel, so the target falls at every place within a step.
class ThinPlankTest : public ContinuousTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(ThinPlankTest, AFastHammerEntersAndLeavesAThinTargetOnce) {
    const FlyCase& fly = kFlights[std::get<0>(GetParam())];
    const float start = -3.0f + float(std::get<1>(GetParam())) * (kHammerSpeed * kDt / 8);
    // A solid hammer meets a trigger gate; a trigger hammer a solid plank.
    eng::Object* plank = Plank("Plank", 0, !fly.hammerIsTrigger);
    auto* plankLog = plank->AddComponent<ContactLog>();
    eng::Object* hammer = Hammer(start, fly.hammerIsTrigger, fly.kinematic, kHammerSpeed);
    if (fly.drive == Drive::MovePosition) {
        hammer->GetComponent<Mover>()->speed = 0;
        hammer->AddComponent<BodyMover>()->speed = kHammerSpeed;
    } else if (fly.drive == Drive::UpdateThenQuery) {
        hammer->GetComponent<Mover>()->speed = 0;
        hammer->AddComponent<UpdateMoverWithQuery>()->speed = kHammerSpeed;
    }
    auto* hammerLog = hammer->AddComponent<ContactLog>();
    Steps(10);  // 12 units: well past the plank
    EXPECT_GT(hammer->transform().position().z, 5.0f);
    // Enter once, exit once. A body that ends a step inside the target also hears one stay, as a
    // slow body would (a simulated or MovePosition body's trigger is placed after its step, so its
    // contacts are seen from that pose in the next one).
    EXPECT_EQ(plankLog->With("TriggerEnter"), (std::vector<std::string>{"TriggerEnter Hammer"}));
    EXPECT_EQ(plankLog->With("TriggerExit"), (std::vector<std::string>{"TriggerExit Hammer"}));
    EXPECT_LE(plankLog->Count("TriggerStay Hammer"), 1);
    EXPECT_EQ(plankLog->events.size(), 2u + plankLog->Count("TriggerStay Hammer"));
    ASSERT_FALSE(plankLog->events.empty());
    EXPECT_EQ(plankLog->events.back(), "TriggerExit Hammer");
    ASSERT_EQ(hammerLog->events.size(), plankLog->events.size());
    EXPECT_EQ(hammerLog->events.back(), "TriggerExit Plank");
}

INSTANTIATE_TEST_SUITE_P(StartOffsets, ThinPlankTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(kFlights))), ::testing::Range(0, 8)),
                         [](const auto& info) {
                             return std::string(kFlights[std::get<0>(info.param)].name) + "Offset" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST_F(ContinuousTest, AKinematicSolidReportsAThinTriggerGateItCrosses) {
    eng::Object* gate = Plank("Gate", 0, true);
    auto* gateLog = gate->AddComponent<ContactLog>();
    Hammer(-1.9f, false, true, kHammerSpeed);  // -0.7 after one step, 0.5 (past the gate) after two
    Steps(4);
    EXPECT_EQ(gateLog->events, (std::vector<std::string>{"TriggerEnter Hammer", "TriggerExit Hammer"}));
}

TEST_F(ContinuousTest, OneStepAcrossSeveralPlanksEntersThemAllInRegistrationOrder) {
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 3; ++i)
        logs.push_back(Plank("P" + std::to_string(i), 0.3f * float(i))->AddComponent<ContactLog>());
    auto* hammerLog = Hammer(-1.6f, true, true, kHammerSpeed)->AddComponent<ContactLog>();
    Steps(2);  // the second step goes from -0.4 to 0.8: across all three
    EXPECT_EQ(hammerLog->events, (std::vector<std::string>{"TriggerEnter P0", "TriggerEnter P1", "TriggerEnter P2"}));
    Steps(1);
    EXPECT_EQ(hammerLog->With("TriggerExit"),
              (std::vector<std::string>{"TriggerExit P0", "TriggerExit P1", "TriggerExit P2"}));
    for (ContactLog* log : logs) EXPECT_EQ(log->events.size(), 2u);
}

TEST_F(ContinuousTest, StayingInsideAWideTriggerIsAStayNotANewEnter) {
    eng::Object* zone = Make("Zone", {0, 0, 0});
    AddBox(zone, {4, 4, 20}, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Hammer(-5, true, true, kHammerSpeed);
    Steps(13);  // inside from the first step (z = -3.8) to the twelfth (z = 9.4)
    EXPECT_EQ(zoneLog->Count("TriggerEnter Hammer"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit Hammer"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerStay Hammer"), 11);
    ASSERT_FALSE(zoneLog->events.empty());
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit Hammer");
}

TEST_F(ContinuousTest, AFastDynamicBodyStopsAtAThinWallInsteadOfTunnelling) {
    eng::Object* wall = Plank("Wall", 0);
    auto* wallLog = wall->AddComponent<ContactLog>();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        eng::Object* ball = Hammer(-3.0f + float(i) * 0.15f, false, false, kHammerSpeed);
        Steps(10);
        EXPECT_LT(ball->transform().position().z, 0.0f);
        eng::Destroy(ball);
        Steps(1);
    }
    EXPECT_EQ(wallLog->Count("CollisionEnter Hammer"), 8);
    EXPECT_EQ(wallLog->Count("CollisionExit Hammer"), 8);
}

TEST_F(ContinuousTest, ADiscreteBodyKeepsTheStepEndRule) {
    // Not swept: a body that is past the plank after the step never touched it.
    eng::Object* plank = Plank("Plank", 0);
    auto* plankLog = plank->AddComponent<ContactLog>();
    eng::Object* h = Hammer(-1.9f, true, true, kHammerSpeed);
    h->GetComponent<eng::Rigidbody>()->collisionDetectionMode = eng::CollisionDetectionMode::Discrete;
    Steps(3);
    EXPECT_TRUE(plankLog->events.empty());
}

TEST_F(ContinuousTest, AColliderEnabledAtTheHandIsSweptFromThereInItsFirstStep) {
    // As a throw does: the collider comes on at the hand and the mover carries it 1.2 units in
    // the same step, past a plank 0.6 units ahead.
    eng::Object* plank = Plank("Plank", 0.6f);
    auto* plankLog = plank->AddComponent<ContactLog>();
    eng::Object* h = Hammer(0, true, true, 0);
    auto* sphere = h->GetComponent<eng::SphereCollider>();
    sphere->SetEnabled(false);
    Steps(2);
    sphere->SetEnabled(true);
    h->GetComponent<Mover>()->speed = kHammerSpeed;
    Steps(1);
    EXPECT_EQ(plankLog->events, (std::vector<std::string>{"TriggerEnter Hammer"}));
}

TEST_F(ContinuousTest, ATeleportedColliderThatWasDisabledDoesNotSweepItsJump) {
    // Pooled hammers are put back with their collider off: re-enabling starts a fresh sweep.
    eng::Object* plank = Plank("Plank", 0);
    auto* plankLog = plank->AddComponent<ContactLog>();
    eng::Object* h = Hammer(-5, true, true, 0);
    Steps(1);
    auto* sphere = h->GetComponent<eng::SphereCollider>();
    sphere->SetEnabled(false);
    h->transform().SetPosition({0, 0, 5});
    Steps(1);
    sphere->SetEnabled(true);
    Steps(2);
    EXPECT_TRUE(plankLog->events.empty());
}

}  // namespace
}  // namespace physics_test
