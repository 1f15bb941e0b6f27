#include "engine/math/ShortestText.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace eng {

namespace {

// A standard library without floating-point to_chars may still declare the deleted to_chars(bool),
// which a float would convert to; only a call that gives a to_chars_result counts.
template <class F>
concept HasToChars = requires(char* p, F v) {
    { std::to_chars(p, p, v) } -> std::same_as<std::to_chars_result>;
};

template <class F>
F Parse(const std::string& text) {
    if constexpr (std::is_same_v<F, float>)
        return std::strtof(text.c_str(), nullptr);
    else
        return std::strtod(text.c_str(), nullptr);
}

// A decimal as its significant digits and the power of ten of the first one: 1.25e-3 is {"125", -3}.
struct Decimal {
    std::string digits;
    int exponent = 0;

    // Digits and exponent only, with no decimal point, so that the C locale's point does not matter.
    std::string Text() const { return digits + "e" + std::to_string(exponent - int(digits.size()) + 1); }
};

// The p-digit decimal nearest to a positive finite v, rounded by the C library (exactly, ties to even).
template <class F>
Decimal Nearest(F v, int p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, double(v));
    Decimal d;
    const char* c = buf;
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') d.digits += *c;
    d.exponent = std::atoi(c + 1);
    return d;
}

// The p-digit decimal one unit of the last digit above or below d.
Decimal Step(Decimal d, int by) {
    std::string& s = d.digits;
    int i = int(s.size()) - 1;
    if (by > 0) {
        while (i >= 0 && s[i] == '9') s[i--] = '0';
        if (i < 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        } else {
            ++s[i];
        }
    } else {
        while (i >= 0 && s[i] == '0') s[i--] = '9';
        --s[i];  // d is not zero, so some digit is above '0'
        if (s[0] == '0') {
            s.erase(s.begin());
            s.push_back('9');
            --d.exponent;
        }
    }
    return d;
}

// The fewest significant digits that read back as v, and of those the decimal nearest to v.
template <class F>
Decimal Shortest(F v) {
    const int most = std::numeric_limits<F>::max_digits10;
    for (int p = 1; p <= most; ++p) {
        Decimal d = Nearest(v, p);
        if (Parse<F>(d.Text()) != v) {
            // Next to a power of two the numbers below v lie closer together than those above, so a
            // decimal further from v may read back as v where the nearest does not.
            const Decimal up = Step(d, 1), down = Step(d, -1);
            const bool upOk = Parse<F>(up.Text()) == v, downOk = Parse<F>(down.Text()) == v;
            if (!upOk && !downOk) continue;
            if (upOk && downOk) {
                const long double dv = v;
                d = std::fabs(std::strtold(up.Text().c_str(), nullptr) - dv) <=
                            std::fabs(dv - std::strtold(down.Text().c_str(), nullptr))
                        ? up
                        : down;
            } else {
                d = upOk ? up : down;
            }
        }
        while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
        return d;
    }
    return Nearest(v, most);  // max_digits10 digits always read back; not reached
}

template <class F>
std::string Portable(F v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    std::string out = std::signbit(v) ? "-" : "";
    if (std::isinf(v)) return out + "inf";
    if (v == 0) return out + "0";
    const F a = std::fabs(v);
    const Decimal d = Shortest(a);
    const int n = int(d.digits.size()), e = d.exponent;

    std::string sci = d.digits.substr(0, 1);
    if (n > 1) sci += "." + d.digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    sci += exp;

    // Fixed notation of a whole number gives every digit of its exact value, not zeros after the
    // significant ones: 123456789.0f is "123456792", the float it is.
    const std::size_t fixedSize = e >= n - 1 ? std::size_t(e) + 1
                                  : e >= 0   ? std::size_t(n) + 1
                                             : std::size_t(n + 1 - e);
    if (sci.size() < fixedSize) return out + sci;
    if (e >= n - 1) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", double(a));
        return out + buf;
    }
    if (e >= 0) return out + d.digits.substr(0, std::size_t(e) + 1) + "." + d.digits.substr(std::size_t(e) + 1);
    return out + "0." + std::string(std::size_t(-e - 1), '0') + d.digits;
}

template <class F>
std::string Text(F v) {
    if constexpr (HasToChars<F>) {
        char buf[400];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, end);
    } else {
        return Portable(v);
    }
}

}  // namespace

std::string ShortestText(float v) { return Text(v); }
std::string ShortestText(double v) { return Text(v); }
std::string ShortestTextPortable(float v) { return Portable(v); }
std::string ShortestTextPortable(double v) { return Portable(v); }

}  // namespace eng
