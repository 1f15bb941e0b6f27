#pragma once
// The knock-back entry of whatever an obstacle can throw back (the player character).
namespace eng {
class Object;
}

class IForceable {
public:
    virtual ~IForceable() = default;
    // The throw has begun.
    virtual void OnForce(float flyDistance, float flySpeed) = 0;
    // The throw's curve has landed `thrown`.
    virtual void OnForceEnded(eng::Object* thrown) = 0;
};
