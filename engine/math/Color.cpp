/*
 * Converts colours between float RGB, HSV, 8-bit channels and hex text. The two HSV routines split
 * the hue circle into the same six sectors, so one undoes the other up to rounding. Hex text
 * passes through 8-bit channels on its way to floats, with TryParseHex doing the parsing and
 * FromHex only adding a fallback.
 */
#include "engine/math/Color.h"

#include <cmath>

namespace eng {

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float mx = Mathf::Max({c.r, c.g, c.b});
    float mn = Mathf::Min({c.r, c.g, c.b});
    float d = mx - mn;
    v = mx;
    s = mx > 0.0f ? d / mx : 0.0f;
    // Equal channels have no hue, and returning here avoids dividing by a zero d below.
    if (d <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    if (mx == c.r)
        sector = (c.g - c.b) / d;  // -1..1
    else if (mx == c.g)
        sector = 2.0f + (c.b - c.r) / d;
    else
        sector = 4.0f + (c.r - c.g) / d;
    h = sector / 6.0f;
    // Hues between magenta and red come out negative: (1, 0, 1) gives sector -1, h -1/6, wrapped
    // to 5/6.
    if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    // Subtracting the floor also wraps negatives: -0.25 becomes 0.75.
    h -= std::floor(h);
    float hh = h * 6.0f;
    int sector = static_cast<int>(hh);
    if (sector > 5) sector = 5;  // h just below 1 can round up to 6
    float f = hh - static_cast<float>(sector);
    // Within a sector p is the lowest channel, q falls from v to p and t rises from p to v.
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    Color c;
    switch (sector) {
        case 0:
            c = {v, t, p, 1};
            break;
        case 1:
            c = {q, v, p, 1};
            break;
        case 2:
            c = {p, v, t, 1};
            break;
        case 3:
            c = {p, q, v, 1};
            break;
        case 4:
            c = {t, p, v, 1};
            break;
        default:
            c = {v, p, q, 1};
            break;
    }
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

Color32 Color::ToRGBA8() const {
    auto q = [](float f) { return static_cast<uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); };
    return {q(r), q(g), q(b), q(a)};
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool Color::TryParseHex(std::string_view hex, Color& out) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 255 so six digits give an opaque colour.
    uint8_t ch[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        // Fails before out is written, so the caller's colour is kept.
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = FromRGBA8(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

Color Color::FromHex(std::string_view hex) {
    Color c;
    return TryParseHex(hex, c) ? c : magenta();
}

}  // namespace eng
