/*
 * Turns a section's size and density into a grid of positions. SetValues fixes the column and row
 * counts, and EvaluatePoints spaces them by the inverse of the density and shifts them by the
 * offset.
 */
#include "game/endgame/BoxFormation.h"

#include "engine/core/Reflect.h"
#include "engine/math/Noise.h"

eng::Vec3 FormationBase::GetNoise(eng::Vec3 pos) const {
    const float n = eng::PerlinNoise(pos.x * _noise, pos.z * _noise);
    return {n, 0, n};
}

void BoxFormation::SetValues(int width, int length, eng::Vec2 density, eng::Vec3 offset) {
    _offset = offset;
    _density = density;
    // The fraction is cut off: width 5 at density 0.5 gives 2 columns.
    _width = int(density.x * float(width));
    _length = int(density.y * float(length));
}

std::vector<eng::Vec3> BoxFormation::EvaluatePoints(bool horizontal) const {
    std::vector<eng::Vec3> points;
    // Rules out division by zero below, and negative counts that would become huge in the reserve
    // call.
    if (_width <= 0 || _length <= 0 || _density.x == 0 || _density.y == 0) return points;
    points.reserve(size_t(_width) * size_t(_length));
    // Centres the columns: 4 of them give a middle of 1.5, so at density 1 they stand at -1.5,
    // -0.5, 0.5 and 1.5.
    const float middle = float(_width) * 0.5f - 0.5f;
    auto at = [&](int c, int r) {
        return eng::Vec3{(float(c) - middle) / _density.x + _offset.x, _offset.y, float(r) / _density.y + _offset.z};
    };
    if (horizontal) {
        for (int r = 0; r < _length; ++r)
            for (int c = 0; c < _width; ++c) points.push_back(at(c, r));
    } else {
        for (int c = 0; c < _width; ++c)
            for (int r = 0; r < _length; ++r) points.push_back(at(c, r));
    }
    return points;
}

LL_REFLECT_NAMED(FormationBase, "FormationBase") {
    r.Base<eng::Component>();
    r.Field("_noise", &FormationBase::_noise);
}

LL_REFLECT_NAMED(BoxFormation, "BoxFormation") {
    r.Base<FormationBase>();
    r.Field("_width", &BoxFormation::_width);
    r.Field("_length", &BoxFormation::_length);
    r.Field("_offset", &BoxFormation::_offset);
    r.Field("_density", &BoxFormation::_density);
}
