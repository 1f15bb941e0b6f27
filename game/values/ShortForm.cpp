#include "game/values/ShortForm.h"

#include <cmath>
#include <cstdint>

std::string ShortValueText(float x) {
    // The thresholds test the amount itself; the digits come from it rounded up.
    const std::int32_t n = std::int32_t(std::ceil(x));
    if (x < 1000) return std::to_string(n);
    if (x < 100000) return std::to_string(n / 1000) + "." + std::to_string((n % 1000) / 100) + "k";
    return std::to_string(n / 1000000) + "." + std::to_string((n % 1000000) / 100000) + "m";
}
