#pragma once
// The kinds of economy value and their saved counters, as plain data.
#include <cstdint>

class Value {
 public:
  enum class Type : std::int32_t { Money = 0, Tree = 1, Stone = 2, Glass = 3, Metal = 4, Brick = 5 };

  struct Data {
    Type type = Type::Money;
    float current = 0;
    float earned = 0;
    float spend = 0;
  };
};
