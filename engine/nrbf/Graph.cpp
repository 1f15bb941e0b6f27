/*
 * Builds and looks up the nodes of a Graph, and packs primitives into the 64-bit field of a Value.
 * Each Add method appends one node and returns its index, which stays good as the tables grow,
 * whereas pointers into them may not. Members and elements go to the end of the shared value pool,
 * and the node keeps only where its run starts and how long it is. None of these methods sets
 * root, so it stays 0, the first node added, unless the caller changes it.
 */
#include "engine/nrbf/Graph.h"

#include <algorithm>

#include "engine/math/BitCast.h"

namespace eng::nrbf {

std::size_t PrimitiveSize(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

// Going through uint32 keeps the upper half of bits zero: -1 is stored as 0x00000000FFFFFFFF, not
// as 64 ones.
Value Value::Int32(std::int32_t v) { return {Kind::Primitive, PrimitiveType::Int32, BitCast<std::uint32_t>(v), 0}; }
Value Value::Boolean(bool v) { return {Kind::Primitive, PrimitiveType::Boolean, v ? 1u : 0u, 0}; }
Value Value::Single(float v) { return {Kind::Primitive, PrimitiveType::Single, BitCast<std::uint32_t>(v), 0}; }
// The kind is not checked here, so test IsPrimitive first; a null Value reads as 0.
std::int32_t Value::AsInt32() const { return BitCast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
bool Value::AsBoolean() const { return bits != 0; }
float Value::AsSingle() const { return BitCast<float>(static_cast<std::uint32_t>(bits)); }

const Value* Graph::Member(const Node& n, std::string_view name) const {
    if (n.kind != Node::Kind::Class) return nullptr;
    const auto& names = n.cls->memberNames;
    // Bounded by both lengths, since AddClass does not compare the member count with the class's
    // names.
    for (std::size_t i = 0; i < names.size() && i < n.count; ++i)
        if (names[i] == name) return &values[n.first + i];
    return nullptr;
}

NodeIndex Graph::AddString(std::string text) {
    Node n;
    n.kind = Node::Kind::String;
    n.text = std::move(text);
    nodes.push_back(std::move(n));
    return static_cast<NodeIndex>(nodes.size() - 1);
}

NodeIndex Graph::AddClass(ClassRef cls, const std::vector<Value>& members) {
    Node n;
    n.kind = Node::Kind::Class;
    n.cls = std::move(cls);
    // Taken before the insert: with 5 values pooled, 3 members get first = 5 and occupy [5, 8).
    n.first = static_cast<std::uint32_t>(values.size());
    n.count = static_cast<std::uint32_t>(members.size());
    values.insert(values.end(), members.begin(), members.end());
    nodes.push_back(std::move(n));
    return static_cast<NodeIndex>(nodes.size() - 1);
}

NodeIndex Graph::AddArray(ArrayKind kind, MemberType elementType, const std::vector<Value>& elements) {
    NodeIndex i = AddArray(kind, std::move(elementType), static_cast<std::uint32_t>(elements.size()));
    // values.begin() is read only after the other overload has resized the pool, which may have
    // moved it.
    std::copy(elements.begin(), elements.end(), values.begin() + nodes[i].first);
    return i;
}

NodeIndex Graph::AddArray(ArrayKind kind, MemberType elementType, std::uint32_t count) {
    Node n;
    n.kind = Node::Kind::Array;
    n.arrayKind = kind;
    n.elementType = std::move(elementType);
    n.first = static_cast<std::uint32_t>(values.size());
    n.count = count;
    // New slots are default Values, hence null until filled through At.
    values.resize(values.size() + count);
    nodes.push_back(std::move(n));
    return static_cast<NodeIndex>(nodes.size() - 1);
}

}  // namespace eng::nrbf
