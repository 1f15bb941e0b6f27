#pragma once
// What the run director needs from the end of the level without depending on it: the house that
// starts building at the finish, and the end-game field the debug key jumps to. The end-game
// components implement these; the director finds them in the scene.
#include "engine/math/Vec3.h"

class IHouse {
public:
    virtual ~IHouse() = default;
    virtual void StartBuilding() = 0;
};

class IEndGameField {
public:
    virtual ~IEndGameField() = default;
    // World position of the end-game field.
    virtual eng::Vec3 EndGamePosition() const = 0;
};
