// Trigger messages: enter once, stay while overlapping, exit on separation and when either side
// leaves the world; static pairs stay silent; the order follows registration.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// A static trigger zone at the origin and a kinematic ball that the test moves by its transform.
class TriggerTest : public PhysicsTest {
protected:
    // The zone's box spans x from -1 to 1, while the ball of radius 0.5 starts at x = -5 and so
    // reaches only to -4.5. Each test therefore begins with no contact and brings one about by
    // moving the ball.
    TriggerTest() {
        zone = Make("Zone", {0, 0, 0});
        AddBox(zone, {2, 2, 2}, true);
        zoneLog = zone->AddComponent<ContactLog>();
        ball = Make("Ball", {-5, 0, 0});
        ball->AddComponent<eng::SphereCollider>()->radius = 0.5f;
        // The zone has no body, so without this one the pair would be static on both sides and no
        // message would be sent.
        AddBody(ball, true);
        ballLog = ball->AddComponent<ContactLog>();
    }
    // Sets only the transform; the messages for the new place come with the next Steps call, so a
    // test must step before it reads the logs.
    void MoveBall(float x) { ball->transform().SetPosition({x, 0, 0}); }

    eng::Object* zone;
    eng::Object* ball;
    ContactLog* zoneLog;
    ContactLog* ballLog;
};

TEST_F(TriggerTest, EnterOnceStayWhileOverlappingExitOnSeparation) {
    Steps(2);
    EXPECT_TRUE(zoneLog->events.empty());
    MoveBall(-1.2f);  // overlaps the zone's face at x = -1
    Steps(1);
    // Comparing the whole list also shows that the step that enters sends no stay.
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter Ball"}));
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"TriggerEnter Zone"}));
    Steps(3);
    MoveBall(0.5f);
    Steps(2);
    EXPECT_EQ(zoneLog->Count("TriggerEnter Ball"), 1);
    // The entering step gives no stay; the three steps after it and the two after the move to 0.5
    // give one each, 3 + 2 = 5. Moving within the zone keeps the contact, so there is no second
    // enter.
    EXPECT_EQ(zoneLog->Count("TriggerStay Ball"), 5);
    EXPECT_EQ(ballLog->Count("TriggerStay Zone"), 5);
    MoveBall(5);
    Steps(3);
    EXPECT_EQ(zoneLog->Count("TriggerExit Ball"), 1);
    EXPECT_EQ(ballLog->Count("TriggerExit Zone"), 1);
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit Ball");
    // Still 5: the step that reports the exit sends no stay, and neither do the steps after it.
    EXPECT_EQ(zoneLog->Count("TriggerStay Ball"), 5);
}

// Every way of leaving the world ends the contact with exactly one exit on the other side.
struct TriggerLeaveCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture; what they need comes
    // in as arguments.
    void (*leave)(PhysicsTest&, eng::Object* ball);
    // When false, back is null and must not be called.
    bool comesBack;
    void (*back)(eng::Object* ball);
};
class TriggerLeaveTest : public TriggerTest, public ::testing::WithParamInterface<TriggerLeaveCase> {};

// Runs once per case on a freshly built zone and ball. Only the zone's log is read, because the
// ball's own log may be gone with it.
TEST_P(TriggerLeaveTest, ExitIsReportedOnceAndEnterAgainOnReturn) {
    MoveBall(0);
    Steps(3);
    ASSERT_EQ(zoneLog->Count("TriggerEnter Ball"), 1);
    GetParam().leave(*this, ball);
    // Three steps rather than one, so that an exit repeated on a later step would show in the
    // count.
    Steps(3);
    EXPECT_EQ(zoneLog->Count("TriggerExit Ball"), 1);
    EXPECT_EQ(zoneLog->events.back(), "TriggerExit Ball");
    // Must come before anything else uses the ball: in the destroying cases the pointer or its
    // collider is no longer usable.
    if (!GetParam().comesBack) return;
    GetParam().back(ball);
    Steps(2);
    EXPECT_EQ(zoneLog->Count("TriggerEnter Ball"), 2);
    EXPECT_EQ(zoneLog->Count("TriggerExit Ball"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerLeaveTest,
    ::testing::Values(
        TriggerLeaveCase{"DisableCollider",
                  [](PhysicsTest&, eng::Object* b) { b->GetComponent<eng::SphereCollider>()->SetEnabled(false); }, true,
                  [](eng::Object* b) { b->GetComponent<eng::SphereCollider>()->SetEnabled(true); }},
        TriggerLeaveCase{"DeactivateObject", [](PhysicsTest&, eng::Object* b) { b->SetActive(false); }, true,
                  [](eng::Object* b) { b->SetActive(true); }},
        TriggerLeaveCase{"DestroyObject", [](PhysicsTest&, eng::Object* b) { eng::Destroy(b); }, false, nullptr},
        TriggerLeaveCase{"DestroyCollider",
                  [](PhysicsTest&, eng::Object* b) { eng::Destroy(b->GetComponent<eng::SphereCollider>()); }, false,
                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, TheSideThatIsDisabledHearsItsExitToo) {
    MoveBall(0);
    Steps(2);
    zone->GetComponent<eng::BoxCollider>()->SetEnabled(false);
    // Checked before any step: disabling the collider itself sends the exit to both sides, without
    // waiting for the simulation.
    EXPECT_EQ(zoneLog->Count("TriggerExit Ball"), 1);
    EXPECT_EQ(ballLog->Count("TriggerExit Zone"), 1);
    Steps(2);
    EXPECT_EQ(ballLog->events.back(), "TriggerExit Zone");
}

TEST_F(PhysicsTest, StaticCollidersNeverReportEachOther) {
    eng::Object* a = Make("A", {0, 0, 0});
    AddBox(a, {2, 2, 2}, true);
    auto* logA = a->AddComponent<ContactLog>();
    eng::Object* b = Make("B", {0.5f, 0, 0});
    AddBox(b);
    auto* logB = b->AddComponent<ContactLog>();
    eng::Object* c = Make("C", {-0.5f, 0, 0});
    AddBox(c, {1, 1, 1}, true);
    // A spans x from -1 to 1 and C from -1 to 0, so the overlap is there from the start and the
    // silence is not for want of contact.
    Steps(5);
    EXPECT_TRUE(logA->events.empty());
    EXPECT_TRUE(logB->events.empty());
    // Giving one of them a body makes the same overlap report.
    AddBody(b, true);
    Steps(1);
    EXPECT_EQ(logB->With("TriggerEnter"), (std::vector<std::string>{"TriggerEnter A", "TriggerEnter C"}));
}

TEST_F(PhysicsTest, TriggerOnAKinematicBodyMovesWithItAndMeetsStaticSolids) {
    eng::Object* wall = Make("Wall", {5, 0, 0});
    AddBox(wall);
    auto* wallLog = wall->AddComponent<ContactLog>();
    eng::Object* sensor = Make("Sensor", {0, 0, 0});
    AddBox(sensor, {1, 1, 1}, true);
    AddBody(sensor, true);
    Steps(2);
    EXPECT_TRUE(wallLog->events.empty());
    sensor->transform().SetPosition({4.5f, 0, 0});
    Steps(1);
    // The wall is solid, yet it hears a trigger message, since one trigger in the pair is enough.
    // The sensor now spans x from 4 to 5 and reaches the wall's centre.
    EXPECT_EQ(wallLog->events, (std::vector<std::string>{"TriggerEnter Sensor"}));
    // Triggers push nothing: the wall and the sensor both stay.
    EXPECT_EQ(sensor->transform().position().x, 4.5f);
}

TEST_F(PhysicsTest, ABodysObjectHearsTheContactsOfItsChildColliders) {
    eng::Object* zone = Make("Zone", {0, 0, 0});
    AddBox(zone, {2, 2, 2}, true);
    eng::Object* root = Make("Root", {0, 5, 0});
    AddBody(root, true);
    auto* rootLog = root->AddComponent<ContactLog>();
    eng::Object* part = Make("Part", {0, 5, 0}, &root->transform());
    AddBox(part);
    auto* partLog = part->AddComponent<ContactLog>();
    // A step while both are still at y = 5, clear of the zone, so the enters below can come only
    // from the move.
    Steps(1);
    root->transform().SetPosition({0, 0, 0});
    Steps(1);
    // Root has the body but no collider, Part the collider but no body; each gets the message
    // exactly once.
    EXPECT_EQ(rootLog->events, (std::vector<std::string>{"TriggerEnter Zone"}));
    EXPECT_EQ(partLog->events, (std::vector<std::string>{"TriggerEnter Zone"}));
}

TEST_F(PhysicsTest, MessagesFollowRegistrationOrder) {
    // Zones registered Z1, Z2, Z3; re-enabling Z1 registers it again, after the others.
    std::vector<eng::Object*> zones;
    for (const char* n : {"Z1", "Z2", "Z3"}) {
        // All zones share one place and size, so only registration can decide their order.
        zones.push_back(Make(n, {0, 0, 0}));
        AddBox(zones.back(), {2, 2, 2}, true);
    }
    eng::Object* ball = Make("Ball", {0, 0, 0});
    ball->AddComponent<eng::SphereCollider>();
    AddBody(ball, true);
    auto* log = ball->AddComponent<ContactLog>();
    Steps(1);
    EXPECT_EQ(log->With("TriggerEnter"),
              (std::vector<std::string>{"TriggerEnter Z1", "TriggerEnter Z2", "TriggerEnter Z3"}));
    zones[0]->GetComponent<eng::BoxCollider>()->SetEnabled(false);
    zones[0]->GetComponent<eng::BoxCollider>()->SetEnabled(true);
    // Drops the earlier enters and whatever the disabling sent, leaving just the next step's
    // messages to compare.
    log->events.clear();
    Steps(1);
    // Z2 and Z3 carry on their contacts and stay ahead; Z1's contact was ended by the disabling,
    // so it starts anew with an enter, in last place.
    EXPECT_EQ(log->events, (std::vector<std::string>{"TriggerStay Z2", "TriggerStay Z3", "TriggerEnter Z1"}));
}

TEST_F(PhysicsTest, TurningATriggerSolidSwitchesMessageKinds) {
    Ground();
    eng::Object* box = DynamicBox("Box", {0, 0.5f, 0});
    auto* collider = box->GetComponent<eng::BoxCollider>();
    collider->isTrigger = true;
    auto* log = box->AddComponent<ContactLog>();
    Steps(3);
    EXPECT_EQ(log->Count("TriggerEnter Ground"), 1);
    EXPECT_LT(box->transform().position().y, 0.5f);  // a trigger falls through
    // Lifts the box back to its starting height, since it sank into the ground as a trigger.
    box->transform().SetPosition({0, 0.5f, 0});
    collider->isTrigger = false;
    Steps(3);
    // The flag changes with the collider still enabled: the trigger contact is closed with its
    // exit and the same pair opens a collision, one message of each kind over the three steps.
    EXPECT_EQ(log->Count("TriggerExit Ground"), 1);
    EXPECT_EQ(log->Count("CollisionEnter Ground"), 1);
}

}  // namespace
}  // namespace physics_test
