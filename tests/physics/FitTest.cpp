// A collider added by code to an object with a mesh fits the mesh's bounds; content and copies
// keep the fields they bring.
#include <gtest/gtest.h>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshRenderer.h"

namespace {

using eng::Vec3;

// Each test gives an object a mesh first and adds the collider second, because the fit happens at
// the moment the collider is added. Visual builds such objects in this fixture's engine, and the
// expected numbers follow from the stretch and shift passed to it.
class FitTest : public ::testing::Test {
protected:
    FitTest() { eng::Log::SetEcho(false); }
    // An object drawing the given mesh, its vertices moved so the mesh sits off its origin.
    eng::Object* Visual(std::shared_ptr<eng::Mesh> mesh, Vec3 scaleVerts, Vec3 shift) {
        // Scaling comes before the shift, so the shift is the final centre: a cube corner at 0.5
        // on each axis becomes (1, 1.25, 1.5) for the box test. The vertices change in place, so
        // pass a mesh nothing else uses.
        for (Vec3& v : mesh->vertices) v = Vec3::Scale(v, scaleVerts) + shift;
        // The fit reads the bounds, which direct writes to the vertices leave stale.
        mesh->RecalculateBounds();
        eng::Object* o = engine.CreateObject("Visual");
        o->AddComponent<eng::MeshFilter>()->SetMesh(mesh);
        o->AddComponent<eng::MeshRenderer>();
        return o;
    }
    eng::Engine engine;
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(FitTest, ABoxTakesTheMeshSizeAndCentre) {
    eng::Object* o = Visual(eng::Mesh::Cube(), {2, 0.5f, 3}, {0, 1, 0});
    auto* box = o->AddComponent<eng::BoxCollider>();
    ExpectNear(box->size, {2, 0.5f, 3});
    ExpectNear(box->center, {0, 1, 0});
    // Physics sees the fitted box.
    engine.Step(0.02f);
    // The object is neither turned nor scaled, so its world bounds have the same size as the local
    // box.
    ExpectNear(box->bounds().Size(), {2, 0.5f, 3});
}

TEST_F(FitTest, ASphereTakesTheLargestHalfExtent) {
    eng::Object* o = Visual(eng::Mesh::Sphere(), {1, 3, 2}, {0.5f, 0, 0});
    auto* sphere = o->AddComponent<eng::SphereCollider>();
    // Half of the longest side, 3, so the sphere reaches the mesh's ends on each axis.
    EXPECT_NEAR(sphere->radius, 1.5f, 1e-3f);
    ExpectNear(sphere->center, {0.5f, 0, 0});
}

// Direction counts 0, 1, 2 for x, y, z. Height is the full length along that axis, and radius is
// half the larger of the other two sides.
struct CapsuleCase {
    Vec3 stretch;
    int direction;
    float height, radius;
};
class CapsuleFitTest : public FitTest, public ::testing::WithParamInterface<CapsuleCase> {};

TEST_P(CapsuleFitTest, ACapsuleLiesAlongTheLongestAxis) {
    const CapsuleCase& c = GetParam();
    eng::Object* o = Visual(eng::Mesh::Cube(), c.stretch, {});
    auto* capsule = o->AddComponent<eng::CapsuleCollider>();
    EXPECT_EQ(capsule->direction, c.direction);
    EXPECT_NEAR(capsule->height, c.height, 1e-4f);
    EXPECT_NEAR(capsule->radius, c.radius, 1e-4f);
}

// For {3, 0.4, 0.2} the longest side is x, so direction is 0, height 3 and radius 0.4 / 2 = 0.2.
INSTANTIATE_TEST_SUITE_P(Axes, CapsuleFitTest,
                         ::testing::Values(CapsuleCase{{0.4f, 2, 0.6f}, 1, 2, 0.3f},
                                           CapsuleCase{{3, 0.4f, 0.2f}, 0, 3, 0.2f},
                                           CapsuleCase{{0.2f, 0.8f, 4}, 2, 4, 0.4f}));

TEST_F(FitTest, WithoutAMeshTheDefaultsStay) {
    eng::Object* o = engine.CreateObject("Empty");
    auto* box = o->AddComponent<eng::BoxCollider>();
    ExpectNear(box->size, {1, 1, 1});
    ExpectNear(box->center, {});
}

TEST_F(FitTest, ContentAndCopiesKeepTheirOwnFields) {
    eng::Object* o = Visual(eng::Mesh::Cube(), {4, 4, 4}, {});
    auto* box = o->AddComponent<eng::BoxCollider>();
    box->size = {1, 2, 1};  // set by code after adding
    eng::Object* copy = engine.Instantiate(*o);
    // A copy that was fitted again would measure 4 on each side.
    ExpectNear(copy->GetComponent<eng::BoxCollider>()->size, {1, 2, 1});
    // Content on a cube mesh: the box keeps the content's (default) size.
    const auto desc = nlohmann::json::parse(R"({"name": "Crate", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
        {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}]})");
    eng::Object* crate = engine.AddRoot(engine.activeScene(), eng::BuildObject(desc, "test"));
    // 0.5 differs from the plain cube's 1, so a fit overriding the content would show.
    ExpectNear(crate->GetComponent<eng::BoxCollider>()->size, {0.5f, 0.5f, 0.5f});
}

}  // namespace
