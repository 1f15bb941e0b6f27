#pragma once
// What the character collects by running through it (gates, year gate parts).
class ICollectable {
public:
    virtual ~ICollectable() = default;
    virtual void Collect() = 0;
    // Gates answer true: their collections are spaced by the player's gate threshold. Asked through
    // the interface so that the runner does not depend on the gates.
    virtual bool IsGate() const { return false; }
};
