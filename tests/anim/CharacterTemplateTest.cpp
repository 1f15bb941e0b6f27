// The character template: its parts, its run cycle and its throw cycle with Release and Reload.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "tests/anim/AnimTestUtil.h"

using namespace eng;
using namespace animtest;

namespace {

class CharacterTemplate : public AnimFixture {
protected:
    CharacterTemplate() {
        auto tmpl = Assets::Load<Template>("Templates/Character");
        character = engine.Instantiate(tmpl->root());
        model = character->FindChild("Model");
    }
    Object* character;
    Object* model;
};

TEST_F(CharacterTemplate, HasItsPartsAndAnimatorContract) {
    ASSERT_NE(model, nullptr);
    for (const char* part : {"Body", "Head", "ArmL", "ArmR", "ArmR/Hand", "LegL", "LegR"})
        EXPECT_NE(model->FindChild(part), nullptr) << part;
    auto* animator = model->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    for (const char* p : {"Run", "RunSpeed", "Throw", "ThrowSpeed"}) EXPECT_TRUE(animator->HasParameter(p)) << p;
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_TRUE(animator->HasState(0, "Idle"));
    EXPECT_TRUE(animator->HasState(0, "Run"));
    EXPECT_TRUE(animator->HasState(1, "Throw"));
}

TEST_F(CharacterTemplate, RunsAndThrowsAtTheFireRate) {
    auto* animator = model->GetComponent<Animator>();
    auto* recorder = model->AddComponent<EventRecorder>();
    Transform& legL = model->FindChild("LegL")->transform();
    const Quat standing = legL.localRotation();

    // Before the run: idle, no throws even with the throw switch on (layer 1 has no weight yet).
    animator->SetBool("Throw", true);
    Steps(60, 1.0f / 60);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(recorder->calls.empty());

    // Run start: layer 1 to full weight, running at double pace, throwing at fire rate 3.
    animator->SetLayerWeight(1, 1);
    animator->SetBool("Run", true);
    animator->SetFloat("RunSpeed", 2);
    animator->SetFloat("ThrowSpeed", 3);
    recorder->calls.clear();
    Steps(120, 1.0f / 60);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Throw"));
    EXPECT_NE(legL.localRotation(), standing);
    // Two seconds at three loops a second: six releases, each followed by its reload.
    ASSERT_GE(recorder->calls.size(), 11u);
    ASSERT_LE(recorder->calls.size(), 12u);
    for (size_t i = 0; i < recorder->calls.size(); ++i)
        EXPECT_EQ(recorder->calls[i], i % 2 == 0 ? "Release" : "Reload") << i;

    // Throw off: the throw layer goes back to empty and the events stop.
    animator->SetBool("Throw", false);
    Steps(30, 1.0f / 60);
    recorder->calls.clear();
    Steps(60, 1.0f / 60);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Empty"));
    EXPECT_TRUE(recorder->calls.empty());
}

}  // namespace
