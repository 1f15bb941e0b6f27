/*
 * Applies a directional or explosion force to one rigid body or to the bodies found under the
 * object. ApplyForce picks the path: a direct push, or a routine that repeats the single-body push
 * frame after frame. The paths meet in Force, which takes its body from the shared rb handle, so
 * rb must be set before it runs.
 */
#include "game/common/ForceScript.h"

#include "engine/core/Reflect.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"

void ForceScript::Start() {
    rb = GetComponent<eng::Rigidbody>();
    if (runOnEnable) ApplyForce();
}

void ForceScript::ApplyForce() {
    if (continious) {
        StartRoutine(ForceRoutine());
        return;
    }
    if (forceChildren)
        ForceChildren();
    else
        Force();
}

void ForceScript::ForceChildren() {
    // Gathered afresh on each call, so bodies added or removed since the last push are accounted
    // for.
    rbs.clear();
    for (eng::Rigidbody* body : object().GetComponentsInChildren<eng::Rigidbody>()) rbs.emplace_back(body);
    for (const auto& body : rbs) {
        // Force reads rb, so each body is put there in turn; afterwards rb stays on the last one.
        rb = body;
        Force();
    }
}

void ForceScript::Force() {
    eng::Rigidbody* body = rb.get();
    if (!body) return;
    // Drawn per push, so children get different strengths, and the drawn value replaces the stored
    // force.
    if (randomForce) force = eng::Random::Global().Range(forceRange.x, forceRange.y);
    if (forceType == ForceType::Explosion) {
        // Without a centre object the explosion is centred on the offset alone (world origin + center).
        const eng::Vec3 origin = centerTransform ? centerTransform->position() : eng::Vec3{};
        body->AddExplosionForce(force, origin + center, radius, 0, eng::ForceMode::Force);
    } else {
        // A direction of length 2 with force 10 pushes with 20.
        body->AddForce(direction * force, eng::ForceMode::Force);
    }
}

eng::Routine ForceScript::ForceRoutine() {
    if (forceChildren) {
        ForceChildren();
        co_return;
    }
    while (true) {
        Force();
        co_await eng::NextFrame{};
    }
}

LL_REFLECT_NAMED(ForceScript, "ForceScript") {
    r.Base<eng::Component>();
    r.Field("forceType", &ForceScript::forceType);
    r.Field("randomForce", &ForceScript::randomForce);
    r.Field("forceRange", &ForceScript::forceRange);
    r.Field("force", &ForceScript::force);
    r.Field("direction", &ForceScript::direction);
    r.Field("centerTransform", &ForceScript::centerTransform);
    r.Field("center", &ForceScript::center);
    r.Field("radius", &ForceScript::radius);
    r.Field("continious", &ForceScript::continious);
    r.Field("runOnEnable", &ForceScript::runOnEnable);
    r.Field("forceChildren", &ForceScript::forceChildren);
    r.Field("rb", &ForceScript::rb);
    r.Field("rbs", &ForceScript::rbs);
    r.Method("ApplyForce", &ForceScript::ApplyForce);
}

LL_ENUM(ForceScript::ForceType, "ForceScript.ForceType", Directional, Explosion)
