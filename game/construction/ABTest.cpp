/*
 * Holds the balancing switch shared by the whole program, which starts as Demolished, and
 * registers a reader under "ABTest" that reports it as text, looking the variable up on each call
 * so later changes show.
 */
#include "game/construction/ABTest.h"

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"

ABTest::BalancingVariants ABTest::BalancingVariant = ABTest::BalancingVariants::Demolished;

namespace {
[[maybe_unused]] const bool kStaticsRegistered = [] {
    eng::Statics::Register("ABTest", [] {
        return nlohmann::json{{"BalancingVariant",
                               ABTest::BalancingVariant == ABTest::BalancingVariants::Saved ? "Saved" : "Demolished"}};
    });
    return true;
}();
}  // namespace

LL_REFLECT_NAMED(ABTest, "ABTest") { r.Base<eng::Component>(); }
LL_ENUM(ABTest::BalancingVariants, "ABTest.BalancingVariants", Saved, Demolished)
