// The character template's ragdoll: a body and a collider on each limb, jointed to the torso,
// kinematic and following the animation until its bodies are switched to dynamic.
#include <gtest/gtest.h>

#include <map>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using eng::Vec3;

const char* const kLimbs[] = {"Head", "ArmL", "ArmR", "LegL", "LegR"};

class RagdollTest : public ::testing::Test {
protected:
    RagdollTest() {
        eng::Log::SetEcho(false);
        eng::Object* ground = engine.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<eng::BoxCollider>()->size = {20, 1, 20};
        character = engine.Instantiate(eng::Assets::Load<eng::Template>("Templates/Character")->root());
        model = character->FindChild("Model");
        torso = model->FindChild("Body");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    }
    // Where each limb's joint pivot lies in the torso's frame: fixed while the joints hold.
    std::map<std::string, Vec3> PivotsInTorso() const {
        std::map<std::string, Vec3> out;
        for (const char* name : kLimbs) {
            eng::Object* limb = model->FindChild(name);
            const eng::Joint* j = limb->GetComponent<eng::Joint>();
            out[name] = torso->transform().InverseTransformPoint(limb->transform().TransformPoint(j->anchor));
        }
        return out;
    }
    // The physics pose of every body agrees with its object's transform (the animation moved them
    // after the last step: bring physics up to date first).
    void ExpectBodiesOnTransforms() const {
        eng::Physics::SyncTransforms();
        for (const char* name : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}) {
            eng::Object* o = model->FindChild(name);
            auto* b = o->GetComponent<eng::Rigidbody>();
            EXPECT_LT((b->position() - o->transform().position()).Magnitude(), 1e-3f) << name;
        }
    }

    eng::Engine engine;
    eng::Object* character;
    eng::Object* model;
    eng::Object* torso;
};

TEST_F(RagdollTest, EveryLimbHasAKinematicBodyAColliderAndAJointToTheTorso) {
    auto* torsoBody = torso->GetComponent<eng::Rigidbody>();
    ASSERT_NE(torsoBody, nullptr);
    EXPECT_TRUE(torsoBody->isKinematic);
    EXPECT_NE(torso->GetComponent<eng::Collider>(), nullptr);
    for (const char* name : kLimbs) {
        SCOPED_TRACE(name);
        eng::Object* limb = model->FindChild(name);
        auto* body = limb->GetComponent<eng::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);
        EXPECT_NE(limb->GetComponent<eng::Collider>(), nullptr);
        auto* joint = limb->GetComponent<eng::Joint>();
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->connectedBody.get(), torsoBody);
    }
    Frames(2);
    for (const char* name : kLimbs) EXPECT_TRUE(model->FindChild(name)->GetComponent<eng::Joint>()->isActing()) << name;
    // The colliders fit the visible parts: the torso's box is its cube, a leg's capsule its capsule.
    const eng::Bounds chest = torso->GetComponent<eng::Collider>()->bounds();
    EXPECT_NEAR(chest.Size().x, 0.55f, 0.02f);
    EXPECT_NEAR(chest.Size().y, 0.75f, 0.02f);
    const eng::Bounds leg = model->FindChild("LegL")->GetComponent<eng::Collider>()->bounds();
    EXPECT_NEAR(leg.Size().y, 0.62f, 0.02f);
    EXPECT_NEAR(leg.center.y, 0.31f, 0.02f);
}

TEST_F(RagdollTest, AnimatedItFollowsTheAnimationThenGoesLimpAndRecovers) {
    // The joints' rest is the template's pose, before any animation.
    const auto rest = PivotsInTorso();
    auto* animator = model->GetComponent<eng::Animator>();
    animator->SetBool("Run", true);
    Frames(45);
    // Kinematic: nothing falls, every body sits on its animated transform.
    EXPECT_NEAR(torso->transform().position().y, 1.0f, 0.15f);
    ExpectBodiesOnTransforms();

    // Switched on, as a ragdoll handler does: animator off, bodies dynamic.
    animator->SetEnabled(false);
    EXPECT_EQ(eng::SetKinematicInHierarchy(*model, false), 6);
    Frames(150);
    EXPECT_LT(torso->transform().position().y, 0.45f);  // lying on the ground
    EXPECT_GT(torso->transform().position().y, 0.0f);   // not through it
    for (const auto& [name, pivot] : PivotsInTorso())
        EXPECT_LT((pivot - rest.at(name)).Magnitude(), 0.08f) << name << ": the joint let go";

    // Switched off again: kinematic, animated, following the transforms.
    EXPECT_EQ(eng::SetKinematicInHierarchy(*model, true), 6);
    animator->SetEnabled(true);
    const float lying = torso->transform().position().y;
    Frames(30);
    ExpectBodiesOnTransforms();
    EXPECT_NE(torso->transform().position().y, lying);  // the animation moves it again
}

}  // namespace
