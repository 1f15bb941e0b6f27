#pragma once
// Switches that show a site, or one part of it, as placed, under construction or not started.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

enum class ActivationStatue : std::int32_t { Placed = 0, Building = 1, NotStarted = 2 };

class PartActivator : public eng::Component {
public:
    eng::Handle<eng::Object> _constructor;
    eng::Handle<eng::Object> _placed;
    void StateChanger(ActivationStatue activationStatue);
    void StateChangerByNumber(int activationStatue) { StateChanger(ActivationStatue(activationStatue)); }
};

class ConstructionActivator : public eng::Component {
public:
    eng::Handle<eng::Object> _constructing;
    eng::Handle<eng::Object> _placed;
    eng::Handle<eng::Object> _cameraSetter;
    std::vector<eng::Handle<PartActivator>> _partActivators;

    void Awake() override;
    void SetActivationStatue(ActivationStatue activationStatue);
    // For editor-bound events, which pass numbers: 0 placed, 1 building, 2 not started.
    void SetActivationStatueByNumber(int activationStatue) { SetActivationStatue(ActivationStatue(activationStatue)); }
};

// Marks the centre of a site; nothing reads it yet.
class ConstructionCenter : public eng::Component {
public:
    static ConstructionCenter* Instance();
    void Awake() override;
    void OnDestroy() override;
};
