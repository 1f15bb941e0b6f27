#pragma once
// Where the site's flying pieces start. A scene marks the point with a HolePoint; the house's hole
// centre registers itself the same way when a scene has one. The last registered point that still
// exists is used.
#include "engine/core/Component.h"

class HolePoint : public eng::Component {
public:
    static eng::Transform* Current();
    static void Register(eng::Transform& point);

    void Awake() override { Register(transform()); }
};

// The parent of the hole, moved into place by a HoleParentSetter.
class HoleParentSingleton : public eng::Component {
public:
    static HoleParentSingleton* instance();
    void Awake() override;
    void OnDestroy() override;
};

// On its first tick, puts the hole's parent at this object's position and rotation.
class HoleParentSetter : public eng::Component {
public:
    void Start() override;
};
