#pragma once
// eng::BitCast: std::bit_cast where the standard library has it, and the compiler's own builtin (or
// a copy of the bytes) where it does not (libc++ 13, which emscripten 3.1 ships, lacks it).
#include <bit>
#include <cstring>
#include <type_traits>

namespace eng {

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast between types of different sizes");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                  "BitCast of a type that is not trivially copyable");
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#elif defined(__has_builtin) && __has_builtin(__builtin_bit_cast)
    return __builtin_bit_cast(To, from);
#else
    static_assert(std::is_trivially_constructible_v<To>, "BitCast without a builtin needs a trivial constructor");
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

}  // namespace eng
