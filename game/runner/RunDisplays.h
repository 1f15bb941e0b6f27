#pragma once
// Small scene helpers of the run: the collected-materials display of the house building, the
// parent of debris, and markers.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ResourcesUI : public eng::Component {
public:
    static ResourcesUI* Instance();
    void Activate();
    void Deactivate();
    void Awake() override;
    void OnDestroy() override;

    eng::Handle<eng::Object> layout;
};

class Junks : public eng::Component {
public:
    static Junks* Instance();
    void Awake() override;
    void OnDestroy() override;
};

// Moves its object under the scene's Junks on its first tick.
class JunkOnStart : public eng::Component {
public:
    void Start() override;
};

class UILocks : public eng::Component {};
