/*
 * Adds a joint to the physics world when it is enabled and takes it out when disabled, and
 * registers the fields of each joint kind for reflection.
 */
#include "engine/physics/Joints.h"

#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

void Joint::OnEnable() { PhysicsWorld::Instance().Add(*this); }

void Joint::OnDisable() {
    // A joint that no world holds has nothing to leave, so disabling it does nothing.
    if (world_) world_->Remove(*this);
}

}  // namespace eng

LL_REFLECT_NAMED(eng::Joint, "Joint") {
    r.Base<eng::Component>();
    r.Field("connectedBody", &eng::Joint::connectedBody);
    r.Field("anchor", &eng::Joint::anchor);
    r.Field("axis", &eng::Joint::axis);
    r.Field("enableCollision", &eng::Joint::enableCollision);
}
LL_REFLECT_NAMED(eng::FixedJoint, "FixedJoint") { r.Base<eng::Joint>(); }
// Only the settings are registered. The applied copies that LimitsChanged compares them with are
// working state and stay out, as they do for the cone-twist joint.
LL_REFLECT_NAMED(eng::HingeJoint, "HingeJoint") {
    r.Base<eng::Joint>();
    r.Field("useLimits", &eng::HingeJoint::useLimits);
    r.Field("minAngle", &eng::HingeJoint::minAngle);
    r.Field("maxAngle", &eng::HingeJoint::maxAngle);
}
LL_REFLECT_NAMED(eng::ConeTwistJoint, "ConeTwistJoint") {
    r.Base<eng::Joint>();
    r.Field("swingAxis", &eng::ConeTwistJoint::swingAxis);
    r.Field("swingSpan1", &eng::ConeTwistJoint::swingSpan1);
    r.Field("swingSpan2", &eng::ConeTwistJoint::swingSpan2);
    r.Field("twistSpan", &eng::ConeTwistJoint::twistSpan);
}
