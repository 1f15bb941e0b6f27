#pragma once
// Linear RGBA colour with float channels (usually 0..1, above 1 for HDR).
#include <cstdint>
#include <string_view>

#include "engine/math/Mathf.h"

namespace eng {

// 8-bit-per-channel colour, as stored in images and vertex colours.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 1, 0, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    constexpr Color& operator+=(Color o) { return *this = *this + o; }
    constexpr Color& operator-=(Color o) { return *this = *this - o; }
    constexpr Color& operator*=(Color o) { return *this = *this * o; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Color&) const = default;

    constexpr float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

    // Perceived brightness (Rec. 601 weights).
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float MaxColorComponent() const { return Mathf::Max({r, g, b}); }

    // h, s and v in 0..1 (h is 0 for greys). Alpha is ignored.
    static void RGBToHSV(Color c, float& h, float& s, float& v);
    // h wraps (any value is taken modulo 1). With hdr the channels scale with v and may
    // exceed 1; without it every channel is clamped to 0..1. Alpha is 1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    // Channels clamped to 0..1 and rounded to the nearest of 256 levels.
    Color32 ToRGBA8() const;
    static constexpr Color FromRGBA8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static constexpr Color FromRGBA8(Color32 c) { return FromRGBA8(c.r, c.g, c.b, c.a); }

    // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional, hex digits in either case).
    static bool TryParseHex(std::string_view hex, Color& out);
    // As TryParseHex; malformed text gives magenta so it stands out on screen.
    static Color FromHex(std::string_view hex);
};

constexpr Color operator*(float s, Color c) { return c * s; }

}  // namespace eng
