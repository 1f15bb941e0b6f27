#pragma once
// Keyframed clips: tracks that move, turn, scale, show or hide and recolour an object or one of its
// descendants (named by path), and events that call methods by name at given times.
//
// Content (assets/Animations/Character/Throw.json):
//   {"type": "AnimationClip", "fields": {"length": 1, "loop": true,
//     "tracks": [{"path": "ArmR", "property": "LocalRotation", "keys": [[0, 0, 0, 0], [0.5, -120, 0, 0]]},
//                {"path": "Body", "property": "Color", "keys": [[0, 1, 1, 1, 1], [1, 1, 0, 0, 1]]}],
//     "events": [{"time": 0.4, "function": "Release"}, {"time": 0.8, "function": "Reload"}]}}
// A key is [time, values...]: three values for positions, Euler angles (degrees) and scales, one for
// the active flag (>= 0.5 is active), four (r, g, b, a) for colours.
//
// Colour tracks write a Color of a component on the target: a property registered for the component's
// class with RegisterColorProperty (a renderer whose colour lives in its material registers one), or
// else a reflected Color field of that name. "component" names the class (default "MeshRenderer"),
// "field" the property (default "color").
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/math/Color.h"
#include "engine/math/Vec4.h"

namespace eng {

class Component;

enum class TrackProperty { LocalPosition, LocalRotation, LocalScale, Active, Color };
enum class Interpolation { Linear, Smooth, Step };

struct ClipKey {
    float time = 0;
    Vec4 value{};
};

template <>
struct Serializer<ClipKey> : PlainCopy<ClipKey> {
    static std::string Name() { return "ClipKey"; }
    static void Read(const json& j, ClipKey& k, ReadContext& cx) {
        float f[5]{};
        detail::ReadFloats(j, f, 5, 2, cx, "a key [time, value...] with one to four values");
        k.time = f[0];
        k.value = {f[1], f[2], f[3], f[4]};
    }
    static json Write(const ClipKey& k, const WriteContext&) {
        return json::array({k.time, k.value.x, k.value.y, k.value.z, k.value.w});
    }
};

struct ClipTrack {
    std::string path;  // "" is the animated object itself, "ArmR/Hand" a descendant
    TrackProperty property = TrackProperty::LocalPosition;
    std::string component = "MeshRenderer";  // colour tracks only
    std::string field = "color";             // colour tracks only
    Interpolation interpolation = Interpolation::Linear;
    std::vector<ClipKey> keys;

    // Value at time t (seconds); holds the first and last keys outside their range.
    Vec4 Sample(float t) const;
};

struct ClipEvent {
    float time = 0;
    std::string function;
    // Passed to a method that takes an argument of the matching kind.
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

class AnimationClip : public Asset {
public:
    float length = 1;  // seconds
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;

    // Sorts keys and events by time (content may list them in any order). Idempotent.
    void Prepare();
    bool prepared() const { return prepared_; }

    // Calls fire(event) for every event whose time lies in the clip-time interval from `from` to `to`
    // (seconds of unwrapped state time: a looping clip passes its events once per loop), in the
    // order they are passed; backwards when to < from. The start is included only when
    // includeStart (the first step of a freshly started state). Stops early when fire returns false.
    void ForEachEvent(double from, double to, bool includeStart,
                      const std::function<bool(const ClipEvent&)>& fire) const;

    // Clip time (0..length) shown at unwrapped state time t.
    float WrapTime(double t) const;

private:
    bool prepared_ = false;
};

// Colour properties of component classes the animation module does not know (renderers).
using ColorGetter = std::function<Color(Component&)>;
using ColorSetter = std::function<void(Component&, const Color&)>;
void RegisterColorProperty(const std::string& className, const std::string& property, ColorGetter get, ColorSetter set);
struct ColorProperty {
    ColorGetter get;
    ColorSetter set;
};
// The registered property for a component's class or one of its bases; null if none.
const ColorProperty* FindColorProperty(const Component& c, const std::string& property);

}  // namespace eng
