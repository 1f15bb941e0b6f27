/*
 * Evaluates a colour ramp by sampling the colour and alpha lists independently through one
 * template, then joining the results. Sampling scans forward from the first key, so both lists
 * must be sorted, which SetKeys ensures.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

namespace eng {

namespace {

// Shared by colour and alpha keys: value at t with end keys held.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get) {
    // Needs at least one key; Evaluate checks for empty lists before calling.
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    size_t i = 0;
    while (i < keys.size() && keys[i].time < t) ++i;  // first key at or after t
    // Past the end checks i is at least 1 and in range. With keys at 0.25 and 0.75, t = 0.5 in
    // Fixed mode gives the 0.75 key.
    if (mode == GradientMode::Fixed || keys[i].time == t) return get(keys[i]);
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    float f = (t - a.time) / (b.time - a.time);
    return get(a) + (get(b) - get(a)) * f;
}

}  // namespace

Color Gradient::Evaluate(float t) const {
    Color c = Color::white();
    if (!colorKeys.empty())
        c = Sample<GradientColorKey, Color>(colorKeys, t, mode, [](const GradientColorKey& k) { return k.color; });
    // Replaces whatever alpha the colour keys carried.
    c.a = alphaKeys.empty()
              ? 1.0f
              : Sample<GradientAlphaKey, float>(alphaKeys, t, mode, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    std::stable_sort(colors.begin(), colors.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphas.begin(), alphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

}  // namespace eng
