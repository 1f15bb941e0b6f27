#pragma once
// Run-time field kinds of the site: insertion-ordered maps as reflected fields: the dump shows them as a list of [key, value] pairs in
// their order (the order in which they are walked and saved). Content never sets them.
#include "engine/core/ReflectTypes.h"
#include "engine/core/Routine.h"
#include "game/saves/OrderedMap.h"

namespace eng {

template <class K, class V>
struct Serializer<OrderedMap<K, V>> {
    static std::string Name() { return "map of " + Serializer<K>::Name() + " to " + Serializer<V>::Name(); }
    static void Read(const json& j, OrderedMap<K, V>& m, ReadContext& cx) {
        if (!j.is_array()) cx.Fail("a list of [key, value] pairs");
        m.Clear();
        for (const auto& e : j) {
            if (!e.is_array() || e.size() != 2) cx.Fail("a [key, value] pair");
            K k{};
            V v{};
            Serializer<K>::Read(e[0], k, cx);
            Serializer<V>::Read(e[1], v, cx);
            if (!m.Add(k, std::move(v))) cx.Fail("keys that appear once");
        }
    }
    static json Write(const OrderedMap<K, V>& m, const WriteContext& wx) {
        json out = json::array();
        for (const auto& [k, v] : m)
            out.push_back(json::array({Serializer<K>::Write(k, wx), Serializer<V>::Write(v, wx)}));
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
