// Contact messages go only to components whose class handles them, and contact points are
// gathered only for pairs that someone hears as collisions.
#include "PhysicsFixture.h"
#include "engine/core/Reflect.h"

namespace physics_test {

// Registered classes, so the engine knows which messages each one handles.
class CollisionCounter : public eng::Component {
public:
    int enters = 0;
    size_t points = 0;
    void OnCollisionEnter(const eng::Collision& c) override {
        ++enters;
        points += c.contacts.size();
    }
};
class TriggerCounter : public eng::Component {
public:
    int enters = 0;
    void OnTriggerEnter(eng::Collider&) override { ++enters; }
};
class Quiet : public eng::Component {};

}  // namespace physics_test

LL_REFLECT_NAMED(physics_test::CollisionCounter, "Test.CollisionCounter") { r.Base<eng::Component>(); }
LL_REFLECT_NAMED(physics_test::TriggerCounter, "Test.TriggerCounter") { r.Base<eng::Component>(); }
LL_REFLECT_NAMED(physics_test::Quiet, "Test.Quiet") { r.Base<eng::Component>(); }

namespace physics_test {
namespace {

TEST(ContactHooks, TheReflectionKnowsWhichMessagesAClassHandles) {
    const eng::ClassInfo* collision = eng::Reflection::Find("Test.CollisionCounter");
    const eng::ClassInfo* trigger = eng::Reflection::Find("Test.TriggerCounter");
    const eng::ClassInfo* quiet = eng::Reflection::Find("Test.Quiet");
    ASSERT_TRUE(collision && trigger && quiet);
    EXPECT_TRUE(collision->hooks.collision);
    EXPECT_FALSE(collision->hooks.trigger);
    EXPECT_TRUE(trigger->hooks.trigger);
    EXPECT_FALSE(trigger->hooks.collision);
    EXPECT_FALSE(quiet->hooks.trigger || quiet->hooks.collision);
}

TEST_F(PhysicsTest, PointsAreGatheredOnlyForPairsSomeoneHearsAsCollisions) {
    Ground();
    eng::Object* box = DynamicBox("Box", {0, 0.5f, 0});
    box->AddComponent<Quiet>();
    auto* triggers = box->AddComponent<TriggerCounter>();
    Steps(3);
    EXPECT_EQ(world().contactPairCount(), 1);
    EXPECT_EQ(world().gatheredPointCount(), 0);
    // A listener arriving mid-contact gets points from the next step on.
    auto* collisions = box->AddComponent<CollisionCounter>();
    Steps(1);
    EXPECT_GT(world().gatheredPointCount(), 0);
    EXPECT_EQ(triggers->enters, 0);
    // The contact began before it listened: no enter for it, and a new contact brings one with points.
    EXPECT_EQ(collisions->enters, 0);
    box->transform().SetPosition({0, 3, 0});
    Steps(40);
    EXPECT_EQ(collisions->enters, 1);
    EXPECT_GT(collisions->points, 0u);
}

TEST_F(PhysicsTest, AListenerOnTheOtherSideIsEnoughForPoints) {
    eng::Object* ground = Ground();
    auto* listener = ground->AddComponent<CollisionCounter>();
    DynamicBox("Box", {0, 0.6f, 0});
    Steps(20);
    EXPECT_EQ(listener->enters, 1);
    EXPECT_GT(listener->points, 0u);
    EXPECT_GT(world().gatheredPointCount(), 0);
}

}  // namespace
}  // namespace physics_test
