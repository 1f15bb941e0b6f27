#pragma once
// Run-time field kinds of the site for the dump: insertion-ordered maps and routine ids.
#include "engine/core/ReflectTypes.h"
#include "engine/core/Routine.h"
#include "game/saves/OrderedMap.h"

namespace eng {

namespace detail {
// A map key as the text of a JSON object's member: enumerations by name, numbers in decimal.
template <class K>
std::string OrderedMapKeyText(const K& k, const WriteContext& wx) {
    const json j = Serializer<K>::Write(k, wx);
    return j.is_string() ? j.get<std::string>() : j.dump();
}
template <class K>
K OrderedMapKey(const std::string& text, ReadContext& cx) {
    K k{};
    json j = text;
    if constexpr (std::is_integral_v<K>) {
        try {
            j = std::stoll(text);
        } catch (const std::exception&) {
            cx.Fail("whole-number keys");
        }
    }
    Serializer<K>::Read(j, k, cx);
    return k;
}
}  // namespace detail

// Written as a JSON object {"key": value}, as the engine writes its maps; walked and saved in
// insertion order all the same.
template <class K, class V>
struct Serializer<OrderedMap<K, V>> {
    static std::string Name() { return "map of " + Serializer<K>::Name() + " to " + Serializer<V>::Name(); }
    static void Read(const json& j, OrderedMap<K, V>& m, ReadContext& cx) {
        if (!j.is_object()) cx.Fail("a map {\"key\": value, ...}");
        m.Clear();
        for (const auto& [key, value] : j.items()) {
            V v{};
            Serializer<V>::Read(value, v, cx);
            m.Add(detail::OrderedMapKey<K>(key, cx), std::move(v));
        }
    }
    static json Write(const OrderedMap<K, V>& m, const WriteContext& wx) {
        json out = json::object();
        for (const auto& [k, v] : m) out[detail::OrderedMapKeyText(k, wx)] = Serializer<V>::Write(v, wx);
        return out;
    }
    static void Copy(const OrderedMap<K, V>& src, OrderedMap<K, V>& dst, const CopyContext& cx) {
        dst.Clear();
        for (const auto& [k, v] : src) {
            V copy{};
            Serializer<V>::Copy(v, copy, cx);
            dst.Add(k, std::move(copy));
        }
    }
};

// A running routine's id in the dump (null when none runs); never read from content.
template <>
struct Serializer<RoutineId> : PlainCopy<RoutineId> {
    static std::string Name() { return "routine"; }
    static void Read(const json& j, RoutineId& v, ReadContext& cx) {
        if (!j.is_null()) cx.Fail("null (a routine is started at run time)");
        v = {};
    }
    static json Write(const RoutineId& v, const WriteContext&) { return v ? json(v.value) : json(nullptr); }
};

}  // namespace eng
