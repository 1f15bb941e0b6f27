// The engine's own systems step in one order, whichever of them a scene happens to use first.
#include <gtest/gtest.h>

#include <algorithm>
#include <typeindex>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/rig/RigSystem.h"
#include "engine/services/PublisherSdk.h"
#include "engine/ui/EventSystem.h"

using namespace eng;

namespace {

// Touches eight engine systems in one order and then in reverse, and expects the engine to list
// them in the same fixed sequence both times. UseAll reaches them through Instance(), which is
// given no engine, so the Engine has to exist first. The lists are compared by type: typeid of the
// dereferenced pointer yields the concrete system class, not the System base.
std::vector<std::type_index> StepOrder(const Engine& engine) {
    std::vector<std::type_index> out;
    for (System* s : engine.systemsInOrder()) out.emplace_back(typeid(*s));
    return out;
}

void UseAll(bool reversed) {
    std::vector<void (*)()> uses = {
        [] { EventSystem::Instance(); },     [] { RigSystem::Instance(); },   [] { TweenSystem::Instance(); },
        [] { AnimationSystem::Instance(); }, [] { RenderWorld::Instance(); }, [] { PublisherSdk::Instance(); },
        [] { PhysicsWorld::Instance(); },    [] { AudioSystem::Instance(); },
    };
    if (reversed) std::reverse(uses.begin(), uses.end());
    for (auto use : uses) use();
}

TEST(EngineSystems, StepInTheDocumentedOrderWhateverWasUsedFirst) {
    const std::vector<std::type_index> documented = {
        typeid(EventSystem), typeid(RigSystem),    typeid(TweenSystem),  typeid(AnimationSystem),
        typeid(RenderWorld), typeid(PublisherSdk), typeid(PhysicsWorld), typeid(AudioSystem),
    };
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "last first" : "first first");
        // Each pass needs its own engine. Systems left from the first pass would already be in
        // place, and the reversed use would show nothing.
        Engine engine;
        UseAll(reversed);
        EXPECT_EQ(StepOrder(engine), documented);
    }
}

}  // namespace
