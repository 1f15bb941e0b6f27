#pragma once
// The balancing switch of the site: whether the holder saves what is still required, and whether a
// finished building is knocked down at its final stage.
#include <cstdint>

#include "engine/core/Component.h"

class ABTest : public eng::Component {
public:
    enum class BalancingVariants : std::int32_t { Saved = 0, Demolished = 1 };
    static BalancingVariants BalancingVariant;
};
