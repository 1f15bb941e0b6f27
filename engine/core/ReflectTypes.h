/*
 * Turns typed values into JSON and back, and duplicates them, through static Serializer
 * specialisations chosen by type. Callers that hold only a void pointer go through TypeOf, whose
 * SerializerDesc casts the pointer and forwards to the matching Serializer. Lists, maps and
 * gradients call the Serializer of what they contain, so nested types combine freely. Reads report
 * bad content through ReadContext::Fail, which does not return, so the lines after a check may
 * rely on it. List and map reads extend cx.place on the way down and restore it afterwards.
 */
#pragma once
// How each kind of field reads from content, writes to the dump and copies under Instantiate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace eng {

// Adapts the static functions of Serializer<T> to the virtual TypeDesc interface. The casts are
// unchecked, so each pointer must be the address of a real T, which is what FieldInfo::access
// yields for a field registered with that type.
template <class T>
class SerializerDesc final : public TypeDesc {
public:
    SerializerDesc() : TypeDesc(Serializer<T>::Name()) {}
    void Read(const json& j, void* dst, ReadContext& cx) const override {
        Serializer<T>::Read(j, *static_cast<T*>(dst), cx);
    }
    json Write(const void* src, const WriteContext& cx) const override {
        return Serializer<T>::Write(*static_cast<const T*>(src), cx);
    }
    void Copy(const void* src, void* dst, const CopyContext& cx) const override {
        Serializer<T>::Copy(*static_cast<const T*>(src), *static_cast<T*>(dst), cx);
    }
};

// Gives one shared descriptor per T, built at the first call. Its constructor fixes the name
// through Serializer<T>::Name(), which for enumerations and records depends on their registration,
// so a call during static initialisation could come too early. FieldInfo therefore stores this
// function, not its result.
template <class T>
const TypeDesc* TypeOf() {
    static const SerializerDesc<T> desc;
    return &desc;
}

// Shared default: plain values copy by assignment.
template <class T>
struct PlainCopy {
    // Ignores the context, so a type that holds a Handle must not inherit this: plain assignment
    // would leave the copy referring to the source hierarchy.
    static void Copy(const T& src, T& dst, const CopyContext&) { dst = src; }
};

template <>
struct Serializer<bool> : PlainCopy<bool> {
    static std::string Name() { return "bool"; }
    static void Read(const json& j, bool& v, ReadContext& cx) {
        // Fail never returns, so the get below only ever sees a boolean.
        if (!j.is_boolean()) cx.Fail("true or false");
        v = j.get<bool>();
    }
    static json Write(bool v, const WriteContext&) { return v; }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct Serializer<T> : PlainCopy<T> {
    // The same name serves every integer width; the exact limits appear only in the range error.
    static std::string Name() { return "int"; }
    // The JSON library keeps unsigned, signed and floating numbers apart, so each kind is checked
    // against T's limits before the narrowing cast. For a uint8_t, 255 is stored, while 256 and -1
    // are refused with "from 0 to 255".
    static void Read(const json& j, T& v, ReadContext& cx) {
        using Limits = std::numeric_limits<T>;
        const auto range = [&] {
            return "a whole number from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max());
        };
        if (j.is_number_unsigned()) {
            if (j.get<uint64_t>() > uint64_t(Limits::max())) cx.Fail(range());
            v = T(j.get<uint64_t>());
        } else if (j.is_number_integer()) {
            const int64_t n = j.get<int64_t>();
            // The lower bound depends on signedness: an int8_t refuses -129, an unsigned type
            // refuses anything below 0. The n > 0 test comes before the cast to uint64_t, because
            // a negative n would wrap to a huge value and look too large.
            if ((Limits::is_signed && n < int64_t(Limits::min())) || (!Limits::is_signed && n < 0) ||
                (n > 0 && uint64_t(n) > uint64_t(Limits::max())))
                cx.Fail(range());
            v = T(n);
        } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
            // Reached only by floats without a fraction: 3.0 is accepted as 3, while 3.5 falls
            // through to the "a whole number" error.
            const double d = j.get<double>();
            if (d < double(Limits::min()) || d > double(Limits::max())) cx.Fail(range());
            v = T(d);
        } else {
            cx.Fail("a whole number");
        }
    }
    static json Write(T v, const WriteContext&) { return v; }
};

namespace detail {
// A JSON number as a T; one beyond T's range (a float field given 1e39) would silently turn into
// infinity, so it is refused.
template <class T>
T NumberAs(const json& j, ReadContext& cx, const std::string& what) {
    if (!j.is_number()) cx.Fail(what);
    const double d = j.get<double>();
    // Written as a negated <= so that NaN, for which every comparison is false, is refused
    // together with values that are too large. For a double this leaves out just infinities and
    // NaN.
    if (!(std::fabs(d) <= double(std::numeric_limits<T>::max())))
        cx.Fail(std::is_same_v<T, float> ? "a number from -3.4e38 to 3.4e38" : "a number from -1.7e308 to 1.7e308");
    return T(d);
}
}  // namespace detail

template <class T>
requires std::is_floating_point_v<T>
struct Serializer<T> : PlainCopy<T> {
    static std::string Name() { return "float"; }
    static void Read(const json& j, T& v, ReadContext& cx) { v = detail::NumberAs<T>(j, cx, "a number"); }
    static json Write(T v, const WriteContext&) {
        // JSON has no literal for these values and the library would print null, so they are
        // written as text that still tells NaN and the two infinities apart.
        if (!std::isfinite(v)) return std::isnan(v) ? json("NaN") : json(v > 0 ? "Infinity" : "-Infinity");
        return v;
    }
};

template <>
struct Serializer<std::string> : PlainCopy<std::string> {
    static std::string Name() { return "string"; }
    static void Read(const json& j, std::string& v, ReadContext& cx) {
        if (!j.is_string()) cx.Fail("a text in double quotes");
        v = j.get<std::string>();
    }
    static json Write(const std::string& v, const WriteContext&) { return v; }
};

namespace detail {
// Accepts from minN to n numbers and writes only as many as the array has. Entries of out beyond
// that keep the caller's initial values, which is how optional trailing numbers get their
// defaults; out must have room for n floats.
inline void ReadFloats(const json& j, float* out, size_t n, size_t minN, ReadContext& cx, const char* what) {
    if (!j.is_array() || j.size() < minN || j.size() > n) cx.Fail(what);
    for (size_t i = 0; i < j.size(); ++i) {
        // Checked before the place is extended, so a wrong kind of element is reported against the
        // whole array, whose expected shape what describes. Only a number out of range is reported
        // with its index.
        if (!j[i].is_number()) cx.Fail(what);
        const std::string place = cx.place;
        cx.place += "[" + std::to_string(i) + "]";
        out[i] = NumberAs<float>(j[i], cx, what);
        cx.place = place;
    }
}
}  // namespace detail

template <>
struct Serializer<Vec2> : PlainCopy<Vec2> {
    static std::string Name() { return "Vec2"; }
    static void Read(const json& j, Vec2& v, ReadContext& cx) {
        float f[2]{};
        detail::ReadFloats(j, f, 2, 2, cx, "[x, y]");
        v = {f[0], f[1]};
    }
    static json Write(const Vec2& v, const WriteContext&) { return json::array({v.x, v.y}); }
};

template <>
struct Serializer<Vec3> : PlainCopy<Vec3> {
    static std::string Name() { return "Vec3"; }
    static void Read(const json& j, Vec3& v, ReadContext& cx) {
        float f[3]{};
        detail::ReadFloats(j, f, 3, 3, cx, "[x, y, z]");
        v = {f[0], f[1], f[2]};
    }
    static json Write(const Vec3& v, const WriteContext&) { return json::array({v.x, v.y, v.z}); }
};

template <>
struct Serializer<Vec4> : PlainCopy<Vec4> {
    static std::string Name() { return "Vec4"; }
    static void Read(const json& j, Vec4& v, ReadContext& cx) {
        float f[4]{};
        detail::ReadFloats(j, f, 4, 4, cx, "[x, y, z, w]");
        v = {f[0], f[1], f[2], f[3]};
    }
    static json Write(const Vec4& v, const WriteContext&) { return json::array({v.x, v.y, v.z, v.w}); }
};

// Rotations are authored as Euler angles in degrees [x, y, z], or as a quaternion [x, y, z, w].
template <>
struct Serializer<Quat> : PlainCopy<Quat> {
    static std::string Name() { return "Quat"; }
    static void Read(const json& j, Quat& q, ReadContext& cx) {
        float f[4]{};
        detail::ReadFloats(j, f, 4, 3, cx, "Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]");
        // The count of numbers selects the form: three are Euler angles, four a quaternion, which
        // is normalised because authored numbers are rarely of exact unit length.
        q = j.size() == 3 ? Quat::Euler(Vec3{f[0], f[1], f[2]}) : Quat{f[0], f[1], f[2], f[3]}.Normalized();
    }
    // Writes the quaternion form whichever way the rotation was authored; Read takes it back
    // through its four-number branch.
    static json Write(const Quat& q, const WriteContext&) { return json::array({q.x, q.y, q.z, q.w}); }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Serializer<Color> : PlainCopy<Color> {
    static std::string Name() { return "Color"; }
    static void Read(const json& j, Color& c, ReadContext& cx) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            // The length is tested first, so s[0] is never read from an empty text. The digit
            // search starts at index 1 to skip the '#': "#FFAA00" has 7 characters and passes,
            // "#FA0" has 4 and is refused.
            bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                      s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!ok) cx.Fail("a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            c = Color::FromHex(s);
            return;
        }
        // Alpha starts at 1, so a colour given as three numbers is opaque.
        float f[4]{0, 0, 0, 1};
        detail::ReadFloats(j, f, 4, 3, cx, "a colour [r, g, b] or [r, g, b, a] or \"#RRGGBB\"");
        c = {f[0], f[1], f[2], f[3]};
    }
    static json Write(const Color& c, const WriteContext&) { return json::array({c.r, c.g, c.b, c.a}); }
};

// Curves: [[time, value, inTangent, outTangent], ...] (tangents optional, default 0).
template <>
struct Serializer<AnimationCurve> : PlainCopy<AnimationCurve> {
    static std::string Name() { return "AnimationCurve"; }
    static void Read(const json& j, AnimationCurve& curve, ReadContext& cx) {
        if (!j.is_array()) cx.Fail("a curve: a list of keys [time, value, inTangent, outTangent]");
        // Starts from a fresh curve, so reading into one that already has keys replaces them
        // instead of adding to them.
        curve = AnimationCurve{};
        for (const auto& k : j) {
            // Declared inside the loop so that a key without tangents gets 0 and not the tangents
            // of the key before it.
            float f[4]{};
            detail::ReadFloats(k, f, 4, 2, cx, "a curve key [time, value] or [time, value, inTangent, outTangent]");
            curve.AddKey(Keyframe{f[0], f[1], f[2], f[3]});
        }
    }
    static json Write(const AnimationCurve& c, const WriteContext&) {
        json out = json::array();
        for (const auto& k : c.keys) out.push_back(json::array({k.time, k.value, k.inTangent, k.outTangent}));
        return out;
    }
};

// Gradients: {"colors": [[time, "#RRGGBB"], ...], "alphas": [[time, alpha], ...], "mode": "Blend"|"Fixed"}.
template <>
struct Serializer<Gradient> : PlainCopy<Gradient> {
    static std::string Name() { return "Gradient"; }
    static void Read(const json& j, Gradient& g, ReadContext& cx) {
        if (!j.is_object()) cx.Fail("a gradient {\"colors\": [[time, colour], ...], \"alphas\": [[time, alpha], ...]}");
        // Members missing from the content keep what a default Gradient holds, not what g held
        // before.
        g = Gradient{};
        if (j.contains("colors")) {
            for (const auto& k : j["colors"]) {
                if (!k.is_array() || k.size() != 2 || !k[0].is_number()) cx.Fail("a colour key [time, colour]");
                Color c;
                Serializer<Color>::Read(k[1], c, cx);
                // Content puts the time first, but the key structure takes the colour first. The
                // time is already known to be a number, so NumberAs can only refuse its range
                // here.
                g.colorKeys.push_back({c, detail::NumberAs<float>(k[0], cx, "a colour key [time, colour]")});
            }
        }
        if (j.contains("alphas")) {
            for (const auto& k : j["alphas"]) {
                float f[2]{};
                detail::ReadFloats(k, f, 2, 2, cx, "an alpha key [time, alpha]");
                // Swapped in the same way: [0.25, 1] becomes a key with alpha 1 at time 0.25.
                g.alphaKeys.push_back({f[1], f[0]});
            }
        }
        if (j.contains("mode")) {
            std::string m = j["mode"].is_string() ? j["mode"].get<std::string>() : "";
            if (m != "Blend" && m != "Fixed") cx.Fail("a gradient mode \"Blend\" or \"Fixed\"");
            g.mode = m == "Fixed" ? GradientMode::Fixed : GradientMode::Blend;
        }
    }
    static json Write(const Gradient& g, const WriteContext& wx) {
        json colors = json::array(), alphas = json::array();
        for (const auto& k : g.colorKeys)
            colors.push_back(json::array({k.time, Serializer<Color>::Write(k.color, wx)}));
        for (const auto& k : g.alphaKeys) alphas.push_back(json::array({k.time, k.alpha}));
        // Colours go out as [r, g, b, a] even when authored as hex text; Read accepts either form.
        return {{"colors", colors}, {"alphas", alphas}, {"mode", g.mode == GradientMode::Fixed ? "Fixed" : "Blend"}};
    }
};

// Enumerations are read and written by name.
template <class E>
requires std::is_enum_v<E>
struct Serializer<E> : PlainCopy<E> {
    // Null when the enumeration was never registered, so each caller handles that case.
    static const EnumDesc* Desc() { return Reflection::FindEnum(typeid(E)); }
    static std::string Name() {
        const EnumDesc* d = Desc();
        return d ? d->name : "enum";
    }
    static void Read(const json& j, E& v, ReadContext& cx) {
        const EnumDesc* d = Desc();
        int64_t value = 0;
        // Only a registered name is accepted. ValueOf fills value on success; otherwise control
        // falls through to the error, which lists the permitted names, as in: one of "Off",
        // "Slow", "Fast".
        if (j.is_string() && d && d->ValueOf(j.get<std::string>(), value)) {
            v = E(value);
            return;
        }
        std::string names;
        if (d)
            for (const auto& [n, _] : d->values) names += (names.empty() ? "" : ", ") + ("\"" + n + "\"");
        cx.Fail("one of " + (names.empty() ? std::string("the enumeration's names") : names));
    }
    static json Write(E v, const WriteContext&) {
        const EnumDesc* d = Desc();
        const std::string* n = d ? d->NameOf(int64_t(v)) : nullptr;
        // A value without a registered name is written as its number, so the dump still shows it.
        return n ? json(*n) : json(int64_t(v));
    }
};

template <class T>
struct Serializer<std::vector<T>> {
    static std::string Name() { return "list of " + Serializer<T>::Name(); }
    static void Read(const json& j, std::vector<T>& v, ReadContext& cx) {
        if (!j.is_array()) cx.Fail("a list [ ... ] of " + Serializer<T>::Name());
        v.clear();
        // Clearing first makes each element start from its default instead of keeping earlier
        // contents. T cannot be bool, because v[i] would then be a proxy that does not bind to the
        // bool& Read takes.
        v.resize(j.size());
        const std::string place = cx.place;
        for (size_t i = 0; i < j.size(); ++i) {
            // Built from the saved place each time, so the second element reads "keys[1]" and not
            // "keys[0][1]".
            cx.place = place + "[" + std::to_string(i) + "]";
            Serializer<T>::Read(j[i], v[i], cx);
        }
        cx.place = place;
    }
    static json Write(const std::vector<T>& v, const WriteContext& wx) {
        json out = json::array();
        for (const auto& e : v) out.push_back(Serializer<T>::Write(e, wx));
        return out;
    }
    static void Copy(const std::vector<T>& src, std::vector<T>& dst, const CopyContext& cx) {
        dst.resize(src.size());
        // Goes through the element's Serializer instead of assigning the list, so that handles
        // inside it are remapped to the copied hierarchy.
        for (size_t i = 0; i < src.size(); ++i) Serializer<T>::Copy(src[i], dst[i], cx);
    }
};

// Keys of reflected maps: text, whole numbers (written in decimal) and enumerations (by name).
template <class K>
struct MapKey;
template <>
struct MapKey<std::string> {
    static std::string Name() { return "text"; }
    static bool FromText(const std::string& text, std::string& k) {
        k = text;
        return true;
    }
    static std::string ToText(const std::string& k) { return k; }
};
template <class K>
requires(std::is_integral_v<K> && !std::is_same_v<K, bool>) struct MapKey<K> {
    static std::string Name() { return "whole number"; }
    // Returns false for text that is not entirely a number in K's range. k may already be written
    // by then: "12abc" stores 12 before the length check refuses it, so use k only after true.
    static bool FromText(const std::string& text, K& k) {
        if (text.empty()) return false;
        size_t used = 0;
        try {
            if constexpr (std::is_signed_v<K>) {
                const long long v = std::stoll(text, &used);
                if (v < (long long)std::numeric_limits<K>::min() || v > (long long)std::numeric_limits<K>::max())
                    return false;
                k = K(v);
            } else {
                // stoull accepts a minus sign and wraps the result, so "-1" would otherwise become
                // the largest unsigned 64-bit value.
                if (text[0] == '-') return false;
                const unsigned long long v = std::stoull(text, &used);
                if (v > (unsigned long long)std::numeric_limits<K>::max()) return false;
                k = K(v);
            }
        } catch (const std::exception&) {
            // stoll and stoull throw when there are no digits or the value exceeds their own type;
            // both count as a bad key.
            return false;
        }
        // used is the number of characters consumed, so trailing text makes it fall short.
        return used == text.size();
    }
    static std::string ToText(K k) { return std::to_string(k); }
};
template <class K>
requires std::is_enum_v<K>
struct MapKey<K> {
    static std::string Name() { return Serializer<K>::Name() + " name"; }
    static bool FromText(const std::string& text, K& k) {
        const EnumDesc* d = Reflection::FindEnum(typeid(K));
        int64_t v = 0;
        // Unlike Serializer<E>::Read this only reports failure; the map reader, which has the
        // context, raises the error.
        if (!d || !d->ValueOf(text, v)) return false;
        k = K(v);
        return true;
    }
    static std::string ToText(K k) { return EnumName(k); }
};

namespace detail {
// Maps are JSON objects {"key": value}; written in key order (an unordered map's too), so the dump
// is the same from run to run.
template <class M>
struct MapSerializer {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static std::string Name() { return "map of " + MapKey<K>::Name() + " to " + Serializer<V>::Name(); }
    static void Read(const json& j, M& m, ReadContext& cx) {
        if (!j.is_object()) cx.Fail("an object {\"key\": value, ...} (" + Name() + ")");
        m.clear();
        const std::string place = cx.place;
        for (const auto& [text, value] : j.items()) {
            cx.place = place + "/" + text;
            K key{};
            if (!MapKey<K>::FromText(text, key)) cx.Fail("a key that is a " + MapKey<K>::Name());
            // m[key] creates a default value that is then read in place. Two spellings of one
            // number, such as "05" and "5", reach the same entry, and the one read last is written
            // over the other.
            Serializer<V>::Read(value, m[key], cx);
        }
        cx.place = place;
    }
    static json Write(const M& m, const WriteContext& wx) {
        // Collects pointers to the entries so that ordering them copies no values; m must stay
        // unchanged until the loop below ends.
        std::vector<const typename M::value_type*> entries;
        for (const auto& e : m) entries.push_back(&e);
        // A std::map already iterates in key order and skips the sort. Other map types need a K
        // with operator<.
        if constexpr (!std::is_same_v<M, std::map<K, V>>)
            std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
        json out = json::object();
        for (const auto* e : entries) out[MapKey<K>::ToText(e->first)] = Serializer<V>::Write(e->second, wx);
        return out;
    }
    static void Copy(const M& src, M& dst, const CopyContext& cx) {
        // src and dst must be different maps, since clearing dst would otherwise empty the source.
        dst.clear();
        // Keys are taken over as they are; only values go through their Serializer and can have
        // references remapped.
        for (const auto& [k, v] : src) Serializer<V>::Copy(v, dst[k], cx);
    }
};
}  // namespace detail

template <class K, class V>
struct Serializer<std::map<K, V>> : detail::MapSerializer<std::map<K, V>> {};
template <class K, class V>
struct Serializer<std::unordered_map<K, V>> : detail::MapSerializer<std::unordered_map<K, V>> {};

// Registered plain records (serialisable classes): an object of fields by name.
json WriteStruct(const ClassInfo& info, const void* src, const WriteContext& wx);
// For these functions info must describe the very type the pointers address, because registered
// field accessors cast the void pointer without a check.
void ReadStruct(const ClassInfo& info, const json& j, void* dst, ReadContext& cx);
void CopyStruct(const ClassInfo& info, const void* src, void* dst, const CopyContext& cx);
// Returns a reference, so callers use the result without a null test, unlike that of
// Reflection::Find.
const ClassInfo& RequireStruct(std::type_index type);

// The fallback for class types: the specialisations above for text, vectors, colours, lists and
// maps are more specific and win. Any other copy-assignable class lands here and needs a
// registration, including a std::map with its own comparator.
template <class T>
requires(std::is_class_v<T>&& std::is_copy_assignable_v<T>) struct Serializer<T> {
    static std::string Name() { return RequireStruct(typeid(T)).name; }
    static void Read(const json& j, T& v, ReadContext& cx) { ReadStruct(RequireStruct(typeid(T)), j, &v, cx); }
    static json Write(const T& v, const WriteContext& wx) { return WriteStruct(RequireStruct(typeid(T)), &v, wx); }
    // Copies through the class table and passes the context along, because whole-object assignment
    // would give handles in the record no chance to be remapped.
    static void Copy(const T& src, T& dst, const CopyContext& cx) {
        CopyStruct(RequireStruct(typeid(T)), &src, &dst, cx);
    }
};

}  // namespace eng
