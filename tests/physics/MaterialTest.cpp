// Surfaces: friction and bounciness per collider, combined by the rule either side asks for, in
// content by asset name.
#include <filesystem>
#include <fstream>

#include "PhysicsFixture.h"
#include "engine/core/Content.h"
#include "engine/physics/PhysicsMaterial.h"

namespace physics_test {
namespace {

using C = eng::PhysicsMaterialCombine;

// Two surfaces, each a value with the rule it asks for, and the value their contact should get.
struct CombineCase {
    float a;
    C ra;
    float b;
    C rb;
    float expected;
};
class CombineTest : public ::testing::TestWithParam<CombineCase> {};

// The mixed cases fix the order of strength from weakest to strongest: Average, Minimum, Multiply,
// Maximum. A new rule needs a place in this order and a case against its neighbours.
TEST_P(CombineTest, TheStrongerRuleOfTheTwoDecides) {
    const CombineCase& c = GetParam();
    EXPECT_FLOAT_EQ(eng::PhysicsMaterial::Combine(c.a, c.ra, c.b, c.rb), c.expected);
    // The order of the two surfaces does not matter.
    EXPECT_FLOAT_EQ(eng::PhysicsMaterial::Combine(c.b, c.rb, c.a, c.ra), c.expected);
}

// The first four cases use one rule on both sides, the last four mix them. Minimum against
// Multiply gives 0.2 * 0.6 = 0.12, not 0.2. In the last case the result is 0.9 although the side
// asking for Maximum holds 0.1: the winning rule works on both values.
INSTANTIATE_TEST_SUITE_P(Rules, CombineTest,
                         ::testing::Values(CombineCase{0.2f, C::Average, 0.6f, C::Average, 0.4f},
                                           CombineCase{0.2f, C::Minimum, 0.6f, C::Minimum, 0.2f},
                                           CombineCase{0.5f, C::Multiply, 0.6f, C::Multiply, 0.3f},
                                           CombineCase{0.2f, C::Maximum, 0.6f, C::Maximum, 0.6f},
                                           CombineCase{0.2f, C::Average, 0.6f, C::Minimum, 0.2f},
                                           CombineCase{0.2f, C::Minimum, 0.6f, C::Multiply, 0.12f},
                                           CombineCase{0.2f, C::Multiply, 0.6f, C::Maximum, 0.6f},
                                           CombineCase{0.9f, C::Average, 0.1f, C::Maximum, 0.9f}));

// Uses one rule for both friction and bounce, and makes a new material per call, so tests share
// none.
std::shared_ptr<eng::PhysicsMaterial> Surface(float friction, float bounciness, C rule) {
    auto m = std::make_shared<eng::PhysicsMaterial>();
    m->friction = friction;
    m->bounciness = bounciness;
    m->frictionCombine = m->bounceCombine = rule;
    return m;
}

// A ball dropped from 2 units onto the default ground: how high it comes back.
struct BounceCase {
    const char* name;
    float bounciness;
    C rule;
    float minPeak, maxPeak;
};
class BounceTest : public PhysicsTest, public ::testing::WithParamInterface<BounceCase> {};

// The ball's centre starts at 2.5 with radius 0.5, which puts its bottom 2 units up. 150 steps of
// 0.02 s are 3 s, while the fall takes about 0.64 s and a full rebound as long again, so the first
// peak is well inside the run.
TEST_P(BounceTest, ThePeakAfterTheBounceFollowsTheCombinedBounciness) {
    const BounceCase& c = GetParam();
    Ground();
    eng::Object* ball = Make("Ball", {0, 2.5f, 0});
    auto* sphere = ball->AddComponent<eng::SphereCollider>();
    sphere->material.asset = Surface(0.6f, c.bounciness, c.rule);
    AddBody(ball);
    float peak = 0;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        const float y = ball->transform().position().y - 0.5f;  // height of the ball's bottom
        if (y < 0.05f) landed = true;
        // Counted only from the landing on, or the starting height of 2 would be taken for the
        // peak.
        if (landed) peak = std::max(peak, y);
    }
    // Without this, a ball that never came down would leave peak at 0 and pass the cases whose
    // minimum is 0.
    ASSERT_TRUE(landed);
    EXPECT_GE(peak, c.minPeak);
    EXPECT_LE(peak, c.maxPeak);
}

// Height goes with the square of speed: averaging 1 and 0 gives 0.5 of the speed, so 0.25 * 2 =
// 0.5 units, the middle of that case's range.
INSTANTIATE_TEST_SUITE_P(Rules, BounceTest,
                         ::testing::Values(BounceCase{"DefaultStops", 0, C::Average, 0, 0.1f},
                                           // Full bounce: back to nearly 2 units.
                                           BounceCase{"MaximumOfFullAndNone", 1, C::Maximum, 1.6f, 2.1f},
                                           // Half the speed back: a quarter of the height.
                                           BounceCase{"AverageOfFullAndNone", 1, C::Average, 0.3f, 0.7f},
                                           BounceCase{"MinimumOfFullAndNone", 1, C::Minimum, 0, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A box sliding at 5 u/s over the default ground for 0.5 s: friction slows it by mu * g.
struct SlideCase {
    const char* name;
    float friction;
    C rule;
    float combined;
};
class SlideTest : public PhysicsTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideTest, ASlidingBoxSlowsByTheCombinedFriction) {
    const SlideCase& c = GetParam();
    Ground();
    eng::Object* box = DynamicBox("Box", {0, 0.5f, 0});
    box->GetComponent<eng::BoxCollider>()->material.asset = Surface(c.friction, 0, c.rule);
    auto* body = box->GetComponent<eng::Rigidbody>();
    // Keeps the box from tipping, so it slides flat and friction alone changes its speed along x.
    body->constraints = eng::kFreezeRotation;
    Steps(10);  // settled
    body->velocity = {5, 0, 0};
    Steps(25);
    // Friction can stop the box but not push it back, hence the floor at 0. For a combined 0.6
    // this is 5 - 0.6 * 9.81 * 0.5, about 2.06.
    const float expected = std::max(0.0f, 5 - c.combined * 9.81f * 0.5f);
    EXPECT_NEAR(body->velocity.x, expected, 0.35f);
}

// The ground's friction is 0.6: averaged with 0.2 it gives 0.4, multiplied by 0.5 it gives 0.3.
// Ice asks for Minimum, which beats the ground's Average and leaves 0.
INSTANTIATE_TEST_SUITE_P(Rules, SlideTest,
                         ::testing::Values(SlideCase{"Ice", 0, C::Minimum, 0},
                                           SlideCase{"Default", 0.6f, C::Average, 0.6f},
                                           SlideCase{"AverageWithDefault", 0.2f, C::Average, 0.4f},
                                           SlideCase{"MultiplyWithDefault", 0.5f, C::Multiply, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ChangingAColliderMaterialAtRunTimeTakesEffect) {
    Ground();
    eng::Object* box = DynamicBox("Box", {0, 0.5f, 0});
    auto* body = box->GetComponent<eng::Rigidbody>();
    body->constraints = eng::kFreezeRotation;
    Steps(10);
    // Swapped after ten steps of contact, so the change must reach a contact that already exists.
    // With the old friction the speed would end near 2.06, far outside the tolerance.
    box->GetComponent<eng::BoxCollider>()->material.asset = Surface(0, 0, C::Minimum);
    body->velocity = {5, 0, 0};
    Steps(25);
    EXPECT_NEAR(body->velocity.x, 5, 0.35f);
}

TEST_F(PhysicsTest, APartOfACompoundBodyUsesItsOwnMaterial) {
    Ground();
    // The body's only collider sits on a child, off the body's origin: the body's shape is a compound.
    eng::Object* root = Make("Sled", {0, 0.5f, 0});
    auto* body = AddBody(root);
    body->constraints = eng::kFreezeRotation;
    // Make takes a world position even with a parent, so the runner sits 0.5 to the side of the
    // sled's origin at the same height.
    eng::Object* runner = Make("Runner", {0.5f, 0.5f, 0}, &root->transform());
    AddBox(runner)->material.asset = Surface(0, 0, C::Minimum);
    Steps(10);
    body->velocity = {5, 0, 0};
    Steps(25);
    // The speed holds only if the child's frictionless material reaches the contact; the default
    // surface would slow the sled to about 2.06.
    EXPECT_NEAR(body->velocity.x, 5, 0.35f);
}

// Content names a material asset; a bad one is a content error naming the file.
class MaterialContentTest : public PhysicsTest {
protected:
    // The asset root is shared by the whole process, so the old one is saved before SetRoot
    // replaces it.
    MaterialContentTest() : saved_(eng::Assets::Root()) {
        // The process id keeps test processes running side by side out of each other's directory.
        dir_ = std::filesystem::temp_directory_path() / ("ll-material-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "PhysicsMaterials");
        Write(
            "PhysicsMaterials/Rubber.json",
            R"({"type": "PhysicsMaterial", "fields": {"friction": 0.9, "bounciness": 0.8, "bounceCombine": "Maximum"}})");
        Write("PhysicsMaterials/Broken.json", R"({"type": "PhysicsMaterial", "fields": {"bounceCombine": "Loudest"}})");
        eng::Assets::SetRoot(dir_);
        // Drops assets loaded under the previous root, so names are looked up in the new
        // directory.
        eng::Assets::ClearCache();
    }
    // Puts the root back and empties the cache before deleting the files, so later tests do not
    // meet these materials.
    ~MaterialContentTest() override {
        eng::Assets::SetRoot(saved_);
        eng::Assets::ClearCache();
        std::filesystem::remove_all(dir_);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before an
    // asset load reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    std::filesystem::path dir_, saved_;
};

TEST_F(MaterialContentTest, AColliderNamesItsMaterialByAsset) {
    const auto desc = nlohmann::json::parse(R"({"name": "Ball", "components": [
        {"type": "SphereCollider", "fields": {"material": "PhysicsMaterials/Rubber"}}]})");
    eng::Object* ball = engine.AddRoot(engine.activeScene(), eng::BuildObject(desc, "test"));
    const auto& m = ball->GetComponent<eng::SphereCollider>()->material;
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->friction, 0.9f);
    EXPECT_FLOAT_EQ(m->bounciness, 0.8f);
    EXPECT_EQ(m->bounceCombine, C::Maximum);
    // Rubber.json does not set this field, so it keeps its default.
    EXPECT_EQ(m->frictionCombine, C::Average);
}

TEST_F(MaterialContentTest, ABadMaterialIsAContentErrorNamingTheFile) {
    const auto desc = nlohmann::json::parse(R"({"name": "Ball", "components": [
        {"type": "SphereCollider", "fields": {"material": "PhysicsMaterials/Broken"}}]})");
    try {
        eng::BuildObject(desc, "test");
        FAIL() << "expected a content error";
    } catch (const eng::ContentError& e) {
        // The description itself is labelled "test", so the message must carry the name of the
        // material that failed, not just that of the content using it.
        EXPECT_NE(std::string(e.what()).find("PhysicsMaterials/Broken"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace physics_test
