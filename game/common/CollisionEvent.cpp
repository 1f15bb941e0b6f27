/*
 * Filters physics contacts down to objects with one tag and raises the bound event for each match.
 * Two independent flags select solid contacts and trigger contacts; with both off, nothing is
 * raised.
 */
#include "game/common/CollisionEvent.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

void CollisionEvent::OnCollisionEnter(const eng::Collision& collision) {
    // The object is tested for null before its tag is read.
    if (_collision && collision.gameObject && collision.gameObject->CompareTag(_tag)) Event.Invoke();
}

void CollisionEvent::OnTriggerEnter(eng::Collider& other) {
    if (_trigger && other.object().CompareTag(_tag)) Event.Invoke();
}

LL_REFLECT_NAMED(CollisionEvent, "CollisionEvent") {
    r.Base<eng::Component>();
    r.Field("_tag", &CollisionEvent::_tag);
    r.Field("_collision", &CollisionEvent::_collision);
    r.Field("_trigger", &CollisionEvent::_trigger);
    r.Field("Event", &CollisionEvent::Event);
}
