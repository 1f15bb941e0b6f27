// Solid contacts and the layer matrix.
#include <algorithm>

#include "PhysicsFixture.h"

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsSettings.h"

namespace physics_test {
namespace {

// Drops boxes onto ground, advances the world with Steps and then reads what ContactLog recorded,
// to pin down which pairs of solids collide and what each side is told. The layer tests change the
// pair matrix through static eng::Physics calls, before the fall or with objects already in the
// world, and judge the result by the box's height. The settings tests need no world: they parse
// JSON or load the project file and check the values, or the file and place carried by the error.
TEST_F(PhysicsTest, CollisionMessagesCarryTheOtherSideAndContacts) {
    eng::Object* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    eng::Object* box = DynamicBox("Box", {0, 1.5f, 0});
    auto* boxLog = box->AddComponent<ContactLog>();
    Steps(60);
    ASSERT_EQ(groundLog->Count("CollisionEnter Box"), 1);
    ASSERT_EQ(boxLog->Count("CollisionEnter Ground"), 1);
    // At 0.02 s a step the box falls its 1 unit in about 23 steps, which leaves some 37 of the 60
    // for stays.
    EXPECT_GT(boxLog->Count("CollisionStay Ground"), 20);
    // The box's view: the other side is the static ground, pushing up.
    const eng::Collision& seen = boxLog->last;
    EXPECT_EQ(seen.collider, ground->GetComponent<eng::BoxCollider>());
    EXPECT_EQ(seen.thisCollider, box->GetComponent<eng::BoxCollider>());
    // The static ground has no Rigidbody, so this side of the pair is identified by its collider
    // and object alone.
    EXPECT_EQ(seen.rigidbody, nullptr);
    EXPECT_EQ(seen.gameObject, ground);
    ASSERT_FALSE(seen.contacts.empty());
    for (const auto& c : seen.contacts) {
        EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(c.point.y, 0.0f, 0.03f);
    }
    // The ground's view: the other side is the box's body, and the normal points down.
    const eng::Collision& felt = groundLog->last;
    EXPECT_EQ(felt.rigidbody, box->GetComponent<eng::Rigidbody>());
    EXPECT_EQ(felt.transform, &box->transform());
    ASSERT_FALSE(felt.contacts.empty());
    EXPECT_NEAR(felt.contacts[0].normal.y, -1.0f, 1e-3f);
    // Lifting the box away ends the contact.
    box->transform().SetPosition({0, 10, 0});
    // seen and felt refer to the logs' own last entries, which this step replaces, so checks on
    // the landing must come before it.
    Steps(1);
    EXPECT_EQ(groundLog->Count("CollisionExit Box"), 1);
    EXPECT_EQ(boxLog->events.back(), "CollisionExit Ground");
    EXPECT_TRUE(boxLog->last.contacts.empty());
}

TEST_F(PhysicsTest, TheFirstImpactCarriesTheImpulseAndClosingSpeed) {
    Ground();
    eng::Object* box = DynamicBox("Box", {0, 3, 0});
    auto* log = box->AddComponent<ContactLog>();
    struct Catch : eng::Component {
        // A copy of the first contact is kept here because ContactLog's last is overwritten by
        // later messages.
        eng::Collision first;
        bool got = false;
        void OnCollisionEnter(const eng::Collision& c) override {
            // The comma puts both assignments under the if, so a second enter cannot replace the
            // first.
            if (!got) first = c, got = true;
        }
    };
    auto* c = box->AddComponent<Catch>();
    Steps(60);
    ASSERT_TRUE(c->got);
    // Falling from 3 to the rest height of 0.5 gives about 7 units per second; the other side's
    // velocity minus the box's own is therefore positive.
    EXPECT_GT(c->first.relativeVelocity.y, 3.0f);  // the ground rushes up at the box
    EXPECT_GT(c->first.impulse.y, 0.0f);
    EXPECT_EQ(log->Count("CollisionEnter Ground"), 1);
}

TEST_F(PhysicsTest, KinematicAndStaticSolidsDoNotCollide) {
    eng::Object* wall = Make("Wall", {0, 0, 0});
    AddBox(wall);
    auto* wallLog = wall->AddComponent<ContactLog>();
    eng::Object* k = Make("Kinematic", {0.5f, 0, 0});
    AddBox(k);
    AddBody(k, true);
    auto* kLog = k->AddComponent<ContactLog>();
    eng::Object* k2 = Make("Kinematic2", {-0.5f, 0, 0});
    AddBox(k2);
    AddBody(k2, true);
    Steps(5);
    // Kinematic2 has no log of its own: a message for its pair with the wall would show here, and
    // one for its pair with Kinematic in kLog.
    EXPECT_TRUE(wallLog->events.empty());
    EXPECT_TRUE(kLog->events.empty());
}

// Which pairs of layers meet: a box on layer `box` dropped on ground on layer `ground`.
struct MatrixCase {
    int ground, box;
    // Pairs to switch off on top of a matrix where everything meets; either order of the two
    // layers must work.
    std::vector<std::pair<int, int>> ignored;
    bool lands;
};
class MatrixTest : public PhysicsTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(MatrixTest, IgnoredLayerPairsPassThrough) {
    const MatrixCase& c = GetParam();
    // From a matrix where every pair meets: the project's own ignored pairs are not under test here.
    for (int a = 0; a < eng::kLayerCount; ++a)
        for (int b = 0; b < eng::kLayerCount; ++b) eng::Physics::IgnoreLayerCollision(a, b, false);
    // Without the third argument the call turns ignoring on; the loop above passes false to turn
    // it off.
    for (auto [a, b] : c.ignored) eng::Physics::IgnoreLayerCollision(a, b);
    Ground(c.ground);
    eng::Object* box = DynamicBox("Box", {0, 2, 0}, c.box);
    auto* log = box->AddComponent<ContactLog>();
    // Two seconds: enough to land and settle, or to fall nearly 20 units, far below the -2 checked
    // for a miss.
    Steps(100);
    if (c.lands) {
        EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
        EXPECT_EQ(log->Count("CollisionEnter Ground"), 1);
    } else {
        EXPECT_LT(box->transform().position().y, -2.0f);
        EXPECT_TRUE(log->events.empty());
    }
}

// {8, 3} checks that order does not matter. {3, 15} and {8, 8} each share a layer with the tested
// pair yet must leave it alone. The 31 cases cover the highest layer, against itself and beside a
// neighbouring ignored pair.
INSTANTIATE_TEST_SUITE_P(Pairs, MatrixTest,
                         ::testing::Values(MatrixCase{3, 8, {}, true}, MatrixCase{3, 8, {{3, 8}}, false},
                                           MatrixCase{3, 8, {{8, 3}}, false}, MatrixCase{3, 8, {{3, 15}, {8, 8}}, true},
                                           MatrixCase{31, 31, {{31, 31}}, false}, MatrixCase{0, 31, {{0, 30}}, true}));

TEST_F(PhysicsTest, MatrixAndLayerChangesApplyToObjectsAlreadyInTheWorld) {
    Ground(3);
    eng::Object* box = DynamicBox("Box", {0, 2, 0}, 0);
    Steps(80);
    ASSERT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    box->layer = 8;
    eng::Physics::IgnoreLayerCollision(3, 8);
    EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(8, 3));
    // A box at rest may have fallen asleep, and a sleeping body would stay put even with its
    // support now ignored.
    box->GetComponent<eng::Rigidbody>()->WakeUp();
    Steps(40);
    EXPECT_LT(box->transform().position().y, -0.5f);
    eng::Physics::IgnoreLayerCollision(3, 8, false);
    // Placed 3 units aside on the same layer 8, so its landing shows that the pair meets again.
    eng::Object* second = DynamicBox("Second", {3, 2, 0}, 8);
    Steps(80);
    EXPECT_NEAR(second->transform().position().y, 0.5f, 0.03f);
}

TEST(PhysicsSettingsTest, ReadsGravityTriggersAndIgnoredPairs) {
    const auto s = eng::PhysicsSettings::FromJson(
        nlohmann::json::parse(R"({"gravity": [0, -20, 1], "queriesHitTriggers": false, "ignore": [[3, 8], [15, 15]]})"),
        "physics.json");
    EXPECT_EQ(s.gravity, (eng::Vec3{0, -20, 1}));
    EXPECT_FALSE(s.queriesHitTriggers);
    EXPECT_FALSE(s.Meet(3, 8));
    EXPECT_FALSE(s.Meet(8, 3));
    EXPECT_FALSE(s.Meet(15, 15));
    // Layers 3 and 15 both appear in the ignore list, but not with each other, so they still meet.
    EXPECT_TRUE(s.Meet(3, 15));
    EXPECT_TRUE(s.Meet(0, 0));
}

TEST(PhysicsSettingsTest, MalformedFilesAreContentErrorsNamingThePlace) {
    // Each entry pairs a JSON text with the place its error must name: brackets for an array
    // index, a slash for a key inside an object.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"([1, 2])", "top level"},
        {R"({"gravity": [0, -9.8]})", "gravity"},
        {R"({"gravity": "down"})", "gravity"},
        {R"({"queriesHitTriggers": 1})", "queriesHitTriggers"},
        {R"({"ignore": [[3, 32]]})", "ignore[0]"},
        {R"({"ignore": [[3, 8], [1]]})", "ignore[1]"},
        {R"({"ignore": [[-1, 2]]})", "ignore[0]"},
        {R"({"ignore": {"3": 8}})", "ignore"},
        {R"({"gravty": [0, -9.8, 0]})", "gravty"},
        {R"({"gravity": [0, -1e39, 0]})", "gravity[1]"},  // beyond a float: not an infinite pull
        {R"({"layers": ["Ground"]})", "layers"},
        {R"({"layers": {"32": "Far"}})", "layers/32"},
        {R"({"layers": {"3x": "Ground"}})", "layers/3x"},
        {R"({"layers": {"3": 3}})", "layers/3"},
        {R"({"tags": "Finish"})", "tags"},
        {R"({"tags": ["Finish", ""]})", "tags[1]"},
    };
    for (const auto& [text, place] : cases) {
        try {
            eng::PhysicsSettings::FromJson(nlohmann::json::parse(text), "physics.json");
            // This failure is not fatal, so the remaining cases still run; an exception other than
            // ContentError would leave the loop.
            ADD_FAILURE() << "accepted " << text;
        } catch (const eng::ContentError& e) {
            EXPECT_EQ(e.file, "physics.json");
            EXPECT_EQ(e.place, place) << text;
        }
    }
}

TEST(PhysicsSettingsTest, TheProjectFileLoads) {
    const auto s = eng::PhysicsSettings::LoadProject();
    EXPECT_NEAR(s.gravity.y, -9.81f, 1e-5f);
}

TEST(PhysicsSettingsTest, TheProjectNamesItsLayersAndTags) {
    const auto s = eng::PhysicsSettings::LoadProject();
    EXPECT_EQ(s.layerNames[3], "Ground");
    // Layers 8 and 15 must have some name, whereas layer 3 is held to an exact one.
    EXPECT_FALSE(s.layerNames[8].empty());
    EXPECT_FALSE(s.layerNames[15].empty());
    EXPECT_NE(std::find(s.tags.begin(), s.tags.end(), "Finish"), s.tags.end());
    EXPECT_NE(std::find(s.tags.begin(), s.tags.end(), "Ground"), s.tags.end());
}

}  // namespace
}  // namespace physics_test
