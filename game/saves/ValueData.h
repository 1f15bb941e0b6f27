#pragma once
// The kinds of economy value and their saved counters, as plain data, and the value record the
// level's value store keeps one of per kind (its behaviour is in Value.cpp of the value store).
#include <cstdint>
#include <memory>

#include "engine/core/Handle.h"

namespace eng {
class Transform;
class Sprite;
}  // namespace eng

class Value {
public:
    enum class Type : std::int32_t { Money = 0, Tree = 1, Stone = 2, Glass = 3, Metal = 4, Brick = 5 };

    struct Data {
        Type type = Type::Money;
        float current = 0;
        float earned = 0;
        float spend = 0;
    };

    Data data;
    bool save = false;                   // written into the save record when the run ends
    eng::Handle<eng::Transform> target;  // the on-screen counter that reward icons fly to
    std::shared_ptr<eng::Sprite> icon;   // the kind's picture

    // current += value; positive changes count as earned, the rest (0 included) as spend.
    void Add(float value);
    // current from the stored record (0 when absent); earned and spend start at 0.
    void Init(const Data* valueData);
};
