// The character against an unbroken source's box: stopped on the axis that runs into it, a run
// straight into it turned round its nearer edge (or the one the road leaves room for), a
// knock-back stopped at its face; never inside it once a frame is over.
#include <cmath>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/runner/SlideMovement.h"
#include "game/runner/SolidBlocker.h"
#include "tests/game/RunFixture.h"

using eng::Vec3;

namespace {

// Moves its object every frame: by `velocity` from where it stands (the run and the steering), or
// along a fixed path from `start` (a knock-back's curve).
class TestMover : public eng::Component {
public:
    Vec3 velocity{};
    bool path = false;
    Vec3 start{};
    float t = 0;
    void Update() override {
        const float dt = eng::Time::deltaTime();
        t += dt;
        transform().SetPosition(path ? start + velocity * t : transform().position() + velocity * dt);
    }
};

struct BlockCase {
    const char* name;
    Vec3 solid;     // the box's foot; it is 1.5 wide and deep, 3 high
    Vec3 start;     // the character's
    Vec3 velocity;  // units per second
    bool path;      // a knock-back's fixed path rather than a run from where it stands
    float seconds;
    // Where it must end: a coordinate, or NaN when that axis is not checked.
    float endX, endZ;
    float tolerance;
};

std::ostream& operator<<(std::ostream& os, const BlockCase& c) { return os << c.name; }

constexpr float kR = 0.4f;      // the character's radius
constexpr float kHalf = 0.75f;  // the box's half width
const float kAny = std::nanf("");

class SolidBlockerTest : public gametest::RunTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(SolidBlockerTest, TheCharacterNeverEndsAFrameInsideTheSolid) {
    const BlockCase& c = GetParam();
    eng::Object* solid = Make("Tower", c.solid);
    solid->layer = 10;
    auto* box = solid->AddComponent<eng::BoxCollider>();
    box->size = {2 * kHalf, 3, 2 * kHalf};
    box->center = {0, 1.5f, 0};

    eng::Object* player = Make("Player", c.start);
    auto* capsule = player->AddComponent<eng::CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->radius = kR;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    player->AddComponent<eng::Rigidbody>()->isKinematic = true;
    player->AddComponent<SlideMovement>()->sideLimits = {-3.2f, 3.2f};
    auto* mover = player->AddComponent<TestMover>();
    mover->velocity = c.velocity;
    mover->path = c.path;
    mover->start = c.start;
    player->AddComponent<SolidBlocker>();

    const int frames = int(c.seconds / kDt);
    for (int i = 0; i < frames; ++i) {
        Step();
        const Vec3 p = player->transform().position();
        ASSERT_FALSE(std::fabs(p.x - c.solid.x) < kHalf + kR - 1e-3f && std::fabs(p.z - c.solid.z) < kHalf + kR - 1e-3f)
            << "inside the solid after frame " << i + 1 << " at (" << p.x << ", " << p.z << ")";
        ASSERT_GE(p.x, -3.2f - 1e-3f) << "turned off the road";
        ASSERT_LE(p.x, 3.2f + 1e-3f) << "turned off the road";
    }
    const Vec3 p = player->transform().position();
    if (!std::isnan(c.endX)) {
        EXPECT_NEAR(p.x, c.endX, c.tolerance);
    }
    if (!std::isnan(c.endZ)) {
        EXPECT_NEAR(p.z, c.endZ, c.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SolidBlockerTest,
    ::testing::Values(
        // Straight at the middle of its face: turned aside and past it, the run going on.
        BlockCase{"RunIntoTheMiddle", {0, 0, 5}, {0, 0, 0}, {0, 0, 8}, false, 1.5f, 1.151f, 10.7f, 0.3f},
        // Left of the middle: the left edge is nearer.
        BlockCase{"RunIntoTheLeftHalf", {0, 0, 5}, {-0.5f, 0, 0}, {0, 0, 8}, false, 1.5f, -1.151f, 11.2f, 0.4f},
        // In the left lane, the road ends before the tower's left edge: round its right edge.
        BlockCase{"RunIntoALeftLaneTower", {-2.2f, 0, 5}, {-2.5f, 0, 0}, {0, 0, 8}, false, 1.5f, -1.049f, kAny, 0.01f},
        // Thrown back onto its far face, on a path that would carry it through: stopped there, not turned.
        BlockCase{"ThrownBackOntoIt", {0, 0, 5}, {0, 0, 8}, {0, 0, -4}, true, 1.2f, 0, 5 + kHalf + kR, 0.01f},
        // A short throw back that ends before it: nothing to stop.
        BlockCase{"ThrownBackShort", {0, 0, 5}, {0, 0, 8}, {0, 0, -1}, true, 1.2f, 0, 8 - 1.2f, 0.05f},
        // Steered sideways into its side: stopped at the side.
        BlockCase{"SteeredIntoItsSide", {0, 0, 5}, {-3, 0, 5}, {4, 0, 0}, false, 1.2f, -kHalf - kR, 5, 0.01f},
        // Beside it: nothing to stop.
        BlockCase{"PassingBesideIt", {0, 0, 5}, {1.2f, 0, 0}, {0, 0, 8}, false, 1.5f, 1.2f, 12, 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

LL_REFLECT_NAMED(TestMover, "TestMover") { r.Base<eng::Component>(); }
