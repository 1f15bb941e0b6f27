#pragma once
// A display part of a gate (a label or a colour part) that shows the gate's state.
class Gate;

class IGateInfo {
public:
    virtual ~IGateInfo() = default;
    virtual void Refresh(Gate& gate) = 0;
};
