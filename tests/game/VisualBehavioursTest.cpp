// The small visual behaviours: shake, ragdoll switch, colour fade, randomisers, turning towards a
// target and the tag-filtered contact event.
#include <cmath>

#include "SiteFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/CollisionEvent.h"
#include "game/common/ColorChanger.h"
#include "game/common/LookAtTarget.h"
#include "game/common/ObjectShake.h"
#include "game/common/RagdollHandler.h"
#include "game/common/Randomizers.h"

namespace {
// A target for events set up in JSON: the event calls Count by name, and the test reads count
// directly.
class EventCounter : public eng::Component {
public:
    int count = 0;
    void Count() { ++count; }
};
}  // namespace
// The string is the type name used in the JSON below, and Count has to be registered for the
// event's "method" entry to find it. The field count needs no entry because no JSON sets it.
LL_REFLECT_NAMED(EventCounter, "EventCounter") {
    r.Base<eng::Component>();
    r.Method("Count", &EventCounter::Count);
}

namespace sitetest {
namespace {

using Behaviours = SiteTest;

TEST_F(Behaviours, AShakeSwingsAboutXZeroWithinItsAmountAndStaysWhereItEnds) {
    eng::Object* o = Build(R"({"name":"S","position":[5,2,3],"components":[{"type":"ObjectShake",
        "fields":{"amount":1,"speed":7,"time":0.3,"runOnEnable":true}}]})");
    for (int i = 0; i < 20; ++i) {  // 0.33 s
        Frame();
        const eng::Vec3 p = o->transform().position();
        // The object is built at x = 5, so a swing about its own place would fail at the first
        // frame. The shake overwrites x and leaves y and z alone.
        EXPECT_LE(std::fabs(p.x), 1.0f);
        EXPECT_EQ(p.y, 2);
        EXPECT_EQ(p.z, 3);
    }
    EXPECT_FALSE(o->GetComponent<ObjectShake>()->shake);
    // The shake ends by itself but does not put x back, so whatever offset the last swing had
    // remains. Code that needs the old place must restore it.
    const float x = o->transform().position().x;
    Frames(5);
    EXPECT_EQ(o->transform().position().x, x);
}

TEST_F(Behaviours, APickerLeavesExactlyOneChildActiveAfterEveryEnable) {
    eng::Object* o = Build(R"({"name":"P","components":[{"type":"RandomPicker","fields":{"pickFromChilds":true}}],
        "children":[{"name":"A"},{"name":"B"},{"name":"C"}]})");
    // The check comes before the toggle, so round 0 tests the enable done by Build and every later
    // round tests the toggle before it. No frame runs in between: the pick has to happen on
    // enabling itself.
    for (int round = 0; round < 12; ++round) {
        int active = 0;
        for (int i = 0; i < 3; ++i) active += o->transform().GetChild(i)->object().activeSelf();
        EXPECT_EQ(active, 1);
        o->SetActive(false);
        o->SetActive(true);
    }
    eng::Object* empty = Build(R"({"name":"E","components":[{"type":"RandomPicker"}],"children":[{"name":"Kept"}]})");
    EXPECT_TRUE(empty->FindChild("Kept")->activeSelf()) << "an empty list without children to pick does nothing";
}

// One t between 0 and 1 drives all axes, so t = 0.25 gives y = 22.5 and z = 45. Separate draws
// would break this ratio in at least some of the eight rounds.
TEST_F(Behaviours, ARandomRotationUsesOneDrawForAllAxes) {
    for (int i = 0; i < 8; ++i) {
        eng::Object* o = Build(R"({"name":"R","components":[{"type":"RandomRotation",
            "fields":{"minRotation":[0,0,0],"maxRotation":[0,90,180]}}]})");
        Frame();
        // Recover t from the y turn and check the z turn is twice it.
        const eng::Vec3 e = o->transform().localEulerAngles();
        const float t = e.y / 90;
        // Euler angles may be read back as negative, so both sides are brought into 0 to 360
        // first: -10 and 350 then compare as equal.
        EXPECT_NEAR(std::fmod(e.z + 360, 360), std::fmod(180 * t + 360, 360), 0.05f);
        EXPECT_NEAR(e.x, 0, 0.05f);
        eng::Destroy(o);
    }
}

TEST_F(Behaviours, AColourFadeStopsJustShortOfItsTarget) {
    Build(R"({"name":"Lerps","components":[{"type":"LerpHandler"}]})");
    eng::Object* o = Build(R"({"name":"C","components":[{"type":"MeshFilter","fields":{"mesh":"Cube"}},
        {"type":"MeshRenderer"},{"type":"ColorChanger","fields":{"getChildren":true,"changeAtStart":true,"speed":2,
        "_startColor":[0,0,0,0],"_targetColor":[1,0.5,0,1]}}]})");
    Frames(3);
    const eng::Color mid = o->GetComponent<eng::Renderer>()->material()->color;
    EXPECT_GT(mid.r, 0);
    EXPECT_LT(mid.r, 1);
    // Both channels start at 0 and the targets are 1 and 0.5, so green is half of red at any t,
    // for example 0.1 beside 0.2.
    EXPECT_FLOAT_EQ(mid.g, mid.r / 2) << "every channel by the same t";
    Frames(60);
    const eng::Color last = o->GetComponent<eng::Renderer>()->material()->color;
    // The last colour written lies before t = 1, so code must not wait for the exact target colour
    // to appear.
    EXPECT_LT(last.r, 1);
    EXPECT_GT(last.r, 0.9f);
    // Without the clamp, t = 2 would carry red on to 2.
    EXPECT_EQ(o->GetComponent<ColorChanger>()->ColorAt(2).r, 1) << "t is clamped";
}

TEST_F(Behaviours, TheRagdollSwitchTurnsBodiesAndTheAnimator) {
    eng::Object* o = Build(R"({"name":"Body","components":[{"type":"RagdollHandler","fields":{"getChilds":true,
        "disableOnStart":true}}],"children":[
        {"name":"Arm","components":[{"type":"Rigidbody"},{"type":"BoxCollider"}]},
        {"name":"Leg","components":[{"type":"Rigidbody"},{"type":"BoxCollider"}]}]})");
    // disableOnStart has taken effect once this frame has run, which the kinematic checks below
    // rely on.
    Frame();
    auto* handler = o->GetComponent<RagdollHandler>();
    ASSERT_EQ(handler->rigidbodies.size(), 2u);
    for (auto& b : handler->rigidbodies) EXPECT_TRUE(b->isKinematic);
    handler->Enable(true);  // no animator on the object: only the bodies change
    for (auto& b : handler->rigidbodies) EXPECT_FALSE(b->isKinematic);
    // The animator is added after the handler has started, and the switch must still find it. It
    // runs opposite to the ragdoll: enabling the ragdoll stops the animator and frees the bodies,
    // and disabling does the reverse.
    auto* animator = o->AddComponent<eng::Animator>();
    handler->Enable(false);
    EXPECT_TRUE(animator->enabled());
    handler->Enable(true);
    EXPECT_FALSE(animator->enabled());
}

TEST_F(Behaviours, TurningTowardsATargetGivesARotationOfUnitLength) {
    struct Case {
        bool x, y, z;
        eng::Vec3 from, to;
        eng::Vec3 startEuler;
    };
    // The flags choose which axes follow the target. Mixing a followed axis with parts of a tilted
    // start rotation can give a quaternion that is not of unit length, and such a quaternion would
    // distort the vectors it turns. Three rows therefore follow some axes only, and two of those
    // start tilted about x.
    const Case cases[] = {
        {true, true, true, {0, 0, 0}, {3, 5, 4}, {0, 0, 0}},
        {false, true, false, {0, 0, 0}, {3, 0, 4}, {30, 0, 0}},
        {false, true, false, {1, 0, 1}, {-3, 2, -4}, {10, 40, 25}},
        {true, false, true, {0, 0, 0}, {0, 0, -5}, {0, 120, 0}},
    };
    for (const Case& c : cases) {
        LookAtTarget look;
        look.x = c.x;
        look.y = c.y;
        look.z = c.z;
        const eng::Quat q = look.Aim(eng::Quat::Euler(c.startEuler), c.from, c.to);
        // The dot product of q with itself is its squared length.
        EXPECT_NEAR(eng::Quat::Dot(q, q), 1.0f, 1e-5f);
    }
    // All three followed: it faces the target on the level.
    LookAtTarget look;
    look.x = look.y = look.z = true;
    // The height of 5 is ignored: (3, 0, 4) has length 5, which gives (0.6, 0, 0.8). With the
    // height kept, y would be about 0.71.
    const eng::Quat q = look.Aim(eng::Quat{}, {0, 0, 0}, {3, 5, 4});
    const eng::Vec3 f = q * eng::Vec3::forward;
    EXPECT_NEAR(f.x, 0.6f, 1e-4f);
    EXPECT_NEAR(f.y, 0, 1e-4f);
    EXPECT_NEAR(f.z, 0.8f, 1e-4f);
}

// A static zone of the tag meets a ball put against it: once as a trigger, once solid.
TEST_F(Behaviours, AContactEventHearsOnlyTheContactsItWasSetFor) {
    struct Case {
        bool zoneIsTrigger, listenCollision, listenTrigger;
        const char* tag;
        int expected;
    };
    // A hit needs the right kind of contact and the right tag. Rows 1 and 3 match in both; rows 2
    // and 4 listen for the other kind of contact; row 5 is row 1 with another tag.
    const Case cases[] = {
        {true, false, true, "Player", 1}, {false, false, true, "Player", 0}, {false, true, false, "Player", 1},
        {true, true, false, "Player", 0}, {true, false, true, "Enemy", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trigger zone " << c.zoneIsTrigger << ", collision " << c.listenCollision
                                        << ", trigger " << c.listenTrigger << ", tag " << c.tag);
        eng::Object* zone = Build(R"({"name":"Zone","tag":"Player","components":[{"type":"BoxCollider",
            "fields":{"size":[2,2,2],"isTrigger":)" +
                                  std::string(c.zoneIsTrigger ? "true" : "false") + "}}]}");
        // The event's "ref" of 1 points to the component with "id" 1, the counter on this same
        // ball. Gravity is off so that the ball stays level with the zone until it is moved.
        eng::Object* ball = Build(R"({"name":"Ball","position":[-5,0,0],"components":[
            {"type":"SphereCollider","fields":{"radius":0.5}},{"type":"Rigidbody","fields":{"useGravity":false}},
            {"type":"EventCounter","id":1},
            {"type":"CollisionEvent","fields":{"_tag":")" +
                                  std::string(c.tag) + R"(","_collision":)" + (c.listenCollision ? "true" : "false") +
                                  R"(,"_trigger":)" + (c.listenTrigger ? "true" : "false") +
                                  R"(,"Event":[{"target":{"ref":1},"method":"Count"}]}}]})");
        // The zone reaches to x = -1 and the ball has radius 0.5, so at x = -5 they are well apart
        // and these frames pass without contact.
        Frames(2);
        // At -0.8 the ball extends to -0.3, which is 0.7 inside the zone. The contact thus begins
        // now, after both objects are set up.
        ball->transform().SetPosition({-0.8f, 0, 0});
        // Several frames pass, yet the expected count is 1: the event answers the start of a
        // contact, not each frame it lasts.
        Frames(4);
        EXPECT_EQ(ball->GetComponent<EventCounter>()->count, c.expected);
        // Both objects go before the next row, since a zone left over at the same place would add
        // contacts of its own.
        eng::Destroy(zone);
        eng::Destroy(ball);
        Frame();
    }
}

}  // namespace
}  // namespace sitetest

namespace sitetest {
namespace {

// The character's own ragdoll: its limbs' bodies follow the animation until the switch lets them
// fall, and come back under the animator when switched off.
TEST_F(Behaviours, TheRagdollSwitchLetsTheCharactersLimbsFallAndTakesThemBack) {
    eng::Assets::SetRoot(LL_ASSETS_DIR);
    // The cache is emptied after the root changes, so the template comes from this root and not
    // from an earlier load.
    eng::Assets::ClearCache();
    auto character = eng::Assets::Load<eng::Template>("Templates/Character");
    eng::Object* clone = eng::Instantiate(character->root());
    eng::Object* model = clone->FindChild("Model");
    auto* handler = model->AddComponent<RagdollHandler>();
    // Set by hand because the component is added in code. Both flags must be in place before the
    // first Frame, after which the collected bodies are checked.
    handler->getChilds = true;
    handler->disableOnStart = true;
    Frame();
    ASSERT_EQ(handler->rigidbodies.size(), 6u) << "body, head, arms and legs";
    auto* animator = model->GetComponent<eng::Animator>();
    EXPECT_TRUE(animator->enabled());
    for (auto& b : handler->rigidbodies) EXPECT_TRUE(b->isKinematic);
    // The height is taken while the limbs are still kinematic, as the reference for the fall.
    const float before = model->FindChild("Body")->transform().position().y;
    handler->Enable(true);
    EXPECT_FALSE(animator->enabled());
    for (auto& b : handler->rigidbodies) EXPECT_FALSE(b->isKinematic);
    // The drop is compared with a margin of 0.1, so a slight settling of the body would not pass
    // for a fall.
    Frames(30);
    EXPECT_LT(model->FindChild("Body")->transform().position().y, before - 0.1f) << "the ragdoll falls";
    // Switching back restores the animator and the kinematic state together; a body left free
    // would go on being moved by physics while the animation plays.
    handler->Enable(false);
    EXPECT_TRUE(animator->enabled());
    for (auto& b : handler->rigidbodies) EXPECT_TRUE(b->isKinematic);
}

}  // namespace
}  // namespace sitetest
