#pragma once
// Grid points for things laid out on a road section: rows from the near end, columns across the
// road around its middle.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

class FormationBase : public eng::Component {
public:
    float _noise = 0;

    virtual std::vector<eng::Vec3> EvaluatePoints(bool horizontal) const = 0;
    // A sideways jitter for a point; nothing in the game asks for it yet.
    eng::Vec3 GetNoise(eng::Vec3 pos) const;
};

class BoxFormation : public FormationBase {
public:
    int _width = 5;
    int _length = 5;
    eng::Vec3 _offset{0, 0, 0};
    eng::Vec2 _density{1, 1};

    // Width and length are in world units; the density turns them into columns and rows.
    void SetValues(int width, int length, eng::Vec2 density, eng::Vec3 offset);
    // Row by row (each row across) when horizontal, column by column otherwise: the same points.
    std::vector<eng::Vec3> EvaluatePoints(bool horizontal) const override;
};
