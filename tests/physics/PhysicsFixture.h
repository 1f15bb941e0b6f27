/*
 * Gives each physics test its own engine and short helpers to fill it, plus a component that turns
 * contact callbacks into text. A test builds objects through Make and the Add helpers, calls Steps
 * to advance the simulation, then compares the strings in ContactLog::events with what it expects.
 * Each entry is the message kind, a space and the other object's name, as in "TriggerEnter Ball",
 * and entries stand in the order of delivery.
 */
#pragma once
// A small world built in code: objects with colliders and bodies, and a component that logs the
// contact messages its object receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

using eng::Vec3;

class ContactLog : public eng::Component {
public:
    std::vector<std::string> events;
    // The latest collision of the three kinds; trigger messages leave it as it was.
    eng::Collision last;
    void OnTriggerEnter(eng::Collider& o) override { events.push_back("TriggerEnter " + o.object().name); }
    void OnTriggerStay(eng::Collider& o) override { events.push_back("TriggerStay " + o.object().name); }
    void OnTriggerExit(eng::Collider& o) override { events.push_back("TriggerExit " + o.object().name); }
    void OnCollisionEnter(const eng::Collision& c) override { Log("CollisionEnter", c); }
    void OnCollisionStay(const eng::Collision& c) override { Log("CollisionStay", c); }
    void OnCollisionExit(const eng::Collision& c) override { Log("CollisionExit", c); }

    // Compares whole entries, so the name is needed: Count("TriggerEnter") gives 0 where
    // With("TriggerEnter") finds matches.
    int Count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
    // Events whose text starts with the given prefix, in order.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

private:
    void Log(const char* what, const eng::Collision& c) {
        events.push_back(std::string(what) + " " + c.collider->object().name);
        last = c;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { eng::Log::SetEcho(false); }

    eng::PhysicsWorld& world() { return eng::PhysicsWorld::Instance(); }

    // The position is in world space, also under a parent: a child made at the parent's own
    // position sits right on it.
    eng::Object* Make(const std::string& name, Vec3 position, eng::Transform* parent = nullptr) {
        eng::Object* o = engine.CreateObject(name, parent);
        o->transform().SetPosition(position);
        return o;
    }
    eng::BoxCollider* AddBox(eng::Object* o, Vec3 size = {1, 1, 1}, bool trigger = false) {
        auto* c = o->AddComponent<eng::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    eng::Rigidbody* AddBody(eng::Object* o, bool kinematic = false) {
        auto* b = o->AddComponent<eng::Rigidbody>();
        b->isKinematic = kinematic;
        return b;
    }
    // A static slab whose top face lies at y = 0.
    eng::Object* Ground(int layer = 0) {
        // A centre at -0.5 and a height of 1 put the top at 0, so a unit box made at y = 0.5 just
        // touches it.
        eng::Object* g = Make("Ground", {0, -0.5f, 0});
        g->layer = layer;
        AddBox(g, {40, 1, 40});
        return g;
    }
    eng::Object* DynamicBox(const std::string& name, Vec3 position, int layer = 0) {
        eng::Object* o = Make(name, position);
        o->layer = layer;
        AddBox(o);
        AddBody(o);
        return o;
    }
    // Each step advances 0.02 s, so Steps(3) covers 0.06 s.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.02f);
    }

    eng::Engine engine;
};

}  // namespace physics_test
