// Scene content describes colliders and bodies; the dump shows their fields.
#include "PhysicsFixture.h"

#include "engine/core/Content.h"
#include "engine/core/Dump.h"

namespace physics_test {
namespace {

// Builds an object tree from scene JSON, lets it fall, and reads a live object back through the
// dump. The first test checks that fields reach the components and that the children's colliders
// act as parts of the root's body. The second goes the other way, from components to JSON, after
// one step has run.
TEST_F(PhysicsTest, SceneContentBuildsCollidersAndBodiesThatSimulate) {
    const auto desc = nlohmann::json::parse(R"({
        "name": "Crate", "layer": 8, "position": [0, 4, 0],
        "components": [
            {"type": "BoxCollider", "fields": {"size": [2, 1, 2], "center": [0, 0.5, 0]}},
            {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.5, "isKinematic": false}}
        ],
        "children": [
            {"name": "Sensor", "components": [{"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true}}]},
            {"name": "Handle", "position": [0, 0.5, 0], "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.1, "height": 1, "direction": 2}}]},
            {"name": "Hull", "components": [{"type": "MeshCollider", "fields": {"points": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]]}}]}
        ]})");
    // The built tree becomes a root of the active scene before any stepping, so that the steps
    // below simulate it.
    eng::Object* crate = engine.AddRoot(engine.activeScene(), eng::BuildObject(desc, "test"));
    auto* box = crate->GetComponent<eng::BoxCollider>();
    auto* body = crate->GetComponent<eng::Rigidbody>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(box->size, (Vec3{2, 1, 2}));
    EXPECT_EQ(body->mass, 3.0f);
    auto* sensor = crate->FindChild("Sensor")->GetComponent<eng::SphereCollider>();
    EXPECT_TRUE(sensor->isTrigger);
    EXPECT_EQ(crate->FindChild("Handle")->GetComponent<eng::CapsuleCollider>()->direction, 2);
    EXPECT_EQ(crate->FindChild("Hull")->GetComponent<eng::MeshCollider>()->points.size(), 4u);
    // The handle's lowest point is 0.5 - 0.1 = 0.4 above the crate's origin and the hull's is
    // level with it, so neither props the crate up. The sensor reaches 2 below, and only its being
    // a trigger lets the crate come down to y = 0.
    Ground();
    Steps(150);
    // The sensor has no body of its own, so it belongs to the one on its parent.
    EXPECT_EQ(sensor->attachedRigidbody(), body);
    // The box's centre offset of 0.5 puts its bottom at the object's origin.
    EXPECT_NEAR(crate->transform().position().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, DumpShowsColliderAndBodyFields) {
    eng::Object* o = DynamicBox("Box", {0, 0, 0});
    // Without gravity, and with no ground to touch, the velocity set next should come through the
    // step unchanged.
    o->GetComponent<eng::Rigidbody>()->useGravity = false;
    o->GetComponent<eng::Rigidbody>()->velocity = {1, 0, 0};
    Steps(1);
    const auto dump = eng::DumpObject(*o);
    std::map<std::string, nlohmann::json> byType;
    // Keyed by type, so two components of one type would collapse into the last; this box has one
    // of each that is checked.
    for (const auto& c : dump["components"]) byType[c["type"].get<std::string>()] = c["fields"];
    // Checked before indexing, because operator[] on a map would quietly insert a null entry for a
    // missing type.
    ASSERT_TRUE(byType.count("BoxCollider"));
    ASSERT_TRUE(byType.count("Rigidbody"));
    EXPECT_EQ(byType["BoxCollider"]["size"], nlohmann::json::parse("[1.0, 1.0, 1.0]"));
    EXPECT_EQ(byType["BoxCollider"]["isTrigger"], false);
    for (const char* f : {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "velocity", "angularVelocity",
                          "constraints", "collisionDetectionMode"})
        EXPECT_TRUE(byType["Rigidbody"].contains(f)) << f;
    // The mode is dumped as its name, not as a number.
    EXPECT_EQ(byType["Rigidbody"]["collisionDetectionMode"], "Discrete");
    EXPECT_TRUE(byType["BoxCollider"].contains("material"));
    EXPECT_NEAR(byType["Rigidbody"]["velocity"][0].get<float>(), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace physics_test
