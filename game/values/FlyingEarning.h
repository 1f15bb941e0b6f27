#pragma once
// Dev panel aid: a flying earning of one kind from a point of the screen, so the icon flights can
// be seen before anything in the level earns.
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "game/values/Value.h"

class FlyingEarning : public eng::Component {
public:
    Value::Type valueType = Value::Type::Money;
    float amount = 100;
    int visualCount = 5;
    eng::Vec3 screenPosition{360, 640, 0};
    void Fly();
};
