/*
 * Answers what a clip shows and which events it passes at a given time, and keeps a registry
 * through which colour properties of component classes are found. Prepare sorts keys and events
 * and has to run before Sample and ForEachEvent, which rely on that order. State time runs on
 * unwrapped: WrapTime folds it into the clip, while ForEachEvent takes it raw so as to count
 * loops.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {

Vec4 ClipTrack::Sample(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // t lies strictly inside the range here, so both neighbours exist. Keys sharing a time make a
    // jump: with values 10 and 20 both at 1 s, t = 1 takes 20 as its left key, while just before
    // it the curve heads for 10.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const ClipKey& k) { return v < k.time; });
    const ClipKey& b = *it;
    const ClipKey& a = *(it - 1);
    if (interpolation == Interpolation::Step) return a.value;
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    // Eases in and out: u = 0.25 becomes 0.15625, while 0, 0.5 and 1 stay.
    if (interpolation == Interpolation::Smooth) u = u * u * (3 - 2 * u);
    return a.value + (b.value - a.value) * u;
}

void AnimationClip::Prepare() {
    // Runs once: keys or events added after the first call are not sorted in.
    if (prepared_) return;
    prepared_ = true;
    for (auto& tr : tracks)
        std::stable_sort(tr.keys.begin(), tr.keys.end(),
                         [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
    // Events keep their authored order among equal times: that order is the call order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

float AnimationClip::WrapTime(double t) const {
    if (length <= 0) return 0;
    if (!loop) return float(std::clamp(t, 0.0, double(length)));
    // fmod keeps the sign of t: with length 1, t = -0.25 gives -0.25 and then 0.75, and t = 1
    // gives 0.
    double w = std::fmod(t, double(length));
    if (w < 0) w += length;
    return float(w);
}

namespace {
// A frame that covers more loops than this (absurd speeds) passes only the last ones' events.
constexpr long kMaxLoopsPerStep = 4096;
}  // namespace

void AnimationClip::ForEachEvent(double from, double to, bool includeStart,
                                 const std::function<bool(const ClipEvent&)>& fire) const {
    if (events.empty()) return;
    const double L = length;
    if (L <= 1e-9) {
        if (includeStart)
            for (const auto& e : events)
                if (!fire(e)) return;
        return;
    }
    // The start is left out and the end included, so two steps sharing a boundary fire an event
    // there once.
    auto inForward = [&](double at, double lo, double hi) {
        return (at > lo || (includeStart && at == lo)) && at <= hi;
    };
    auto inBackward = [&](double at, double hi, double lo) {
        return (at < hi || (includeStart && at == hi)) && at >= lo;
    };

    if (!loop) {
        // Clamping empties the interval once the clip is over: with L = 1, 0.9 to 1.2 covers up to
        // 1, and 1.2 to 1.4 becomes 1 to 1.
        const double a = std::clamp(from, 0.0, L), b = std::clamp(to, 0.0, L);
        if (to >= from) {
            for (const auto& e : events)
                if (inForward(e.time, a, b) && !fire(e)) return;
        } else {
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (inBackward(it->time, a, b) && !fire(*it)) return;
        }
        return;
    }
    // Each loop k shifts the events by k * L: with L = 1, a step from 0.9 to 2.1 tries an event at
    // 0.5 as 0.5, 1.5 and 2.5 and fires only 1.5.
    long k0 = long(std::floor(from / L)), k1 = long(std::floor(to / L));
    if (to >= from) {
        k0 = std::max(k0, k1 - kMaxLoopsPerStep);
        for (long k = k0; k <= k1; ++k)
            for (const auto& e : events)
                if (inForward(double(k) * L + e.time, from, to) && !fire(e)) return;
    } else {
        k1 = std::max(k1, k0 - kMaxLoopsPerStep);
        for (long k = k0; k >= k1; --k)
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (inBackward(double(k) * L + it->time, from, to) && !fire(*it)) return;
    }
}

// ---- colour properties --------------------------------------------------------------------------

namespace {
std::map<std::string, std::map<std::string, ColorProperty>>& ColorProperties() {
    // Created on first use, so classes may register from static initialisers in whatever order
    // those run.
    static std::map<std::string, std::map<std::string, ColorProperty>> props;
    return props;
}
}  // namespace

void RegisterColorProperty(const std::string& className, const std::string& property, ColorGetter get,
                           ColorSetter set) {
    ColorProperties()[className][property] = ColorProperty{std::move(get), std::move(set)};
}

const ColorProperty* FindColorProperty(const Component& c, const std::string& property) {
    auto& props = ColorProperties();
    // Starts at the component's own class, so its entry wins over a base's entry for the same
    // property.
    for (const ClassInfo* cls = c.GetClass(); cls; cls = cls->Base()) {
        auto it = props.find(cls->name);
        if (it == props.end()) continue;
        auto p = it->second.find(property);
        if (p != it->second.end()) return &p->second;
    }
    return nullptr;
}

// ---- reflection ---------------------------------------------------------------------------------

LL_ENUM(TrackProperty, "TrackProperty", LocalPosition, LocalRotation, LocalScale, Active, Color)
LL_ENUM(Interpolation, "Interpolation", Linear, Smooth, Step)

LL_REFLECT_NAMED(ClipTrack, "ClipTrack") {
    r.Field("path", &ClipTrack::path);
    r.Field("property", &ClipTrack::property);
    r.Field("component", &ClipTrack::component);
    r.Field("field", &ClipTrack::field);
    r.Field("interpolation", &ClipTrack::interpolation);
    r.Field("keys", &ClipTrack::keys);
}

LL_REFLECT_NAMED(ClipEvent, "ClipEvent") {
    r.Field("time", &ClipEvent::time);
    r.Field("function", &ClipEvent::function);
    r.Field("floatParameter", &ClipEvent::floatParameter);
    r.Field("intParameter", &ClipEvent::intParameter);
    r.Field("stringParameter", &ClipEvent::stringParameter);
}

LL_REFLECT_NAMED(AnimationClip, "AnimationClip") {
    r.Base<Asset>();
    r.Field("length", &AnimationClip::length);
    r.Field("loop", &AnimationClip::loop);
    r.Field("tracks", &AnimationClip::tracks);
    r.Field("events", &AnimationClip::events);
}

}  // namespace eng
