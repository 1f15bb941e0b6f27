/*
 * Releases a list of rigid bodies and pushes them away from one common point. Start can first fill
 * the list from the object's hierarchy and then explode at once; a separate call to Explode uses
 * whatever the list holds at that moment.
 */
#include "game/common/Explosive.h"

#include "engine/core/Reflect.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"

void Explosive::Start() {
    if (getChildren) {
        rigidbodies.clear();
        for (eng::Rigidbody* body : object().GetComponentsInChildren<eng::Rigidbody>()) rigidbodies.emplace_back(body);
    }
    if (explodeAtStart) Explode();
}

void Explosive::Explode() {
    // The offset is added along the world axes, so it does not turn with the object.
    const eng::Vec3 point = transform().position() + explosionCenter;
    for (const auto& handle : rigidbodies) {
        eng::Rigidbody* body = handle.get();
        if (!body) continue;
        // Forces do not move a kinematic body, so it is released before the push.
        body->isKinematic = false;
        // Drawn inside the loop, so with randomize on each body gets its own strength.
        const float strength =
            randomize ? eng::Random::Global().Range(_explosionForce.x, _explosionForce.y) : explosionForce;
        body->AddExplosionForce(strength, point, explosionRadius, 0, eng::ForceMode::Force);
    }
}

LL_REFLECT_NAMED(Explosive, "Explosive") {
    r.Base<eng::Component>();
    r.Field("explodeAtStart", &Explosive::explodeAtStart);
    r.Field("getChildren", &Explosive::getChildren);
    r.Field("rigidbodies", &Explosive::rigidbodies);
    r.Field("randomize", &Explosive::randomize);
    r.Field("_explosionForce", &Explosive::_explosionForce);
    r.Field("explosionForce", &Explosive::explosionForce);
    r.Field("explosionRadius", &Explosive::explosionRadius);
    r.Field("explosionCenter", &Explosive::explosionCenter);
    r.Method("Explode", &Explosive::Explode);
}
