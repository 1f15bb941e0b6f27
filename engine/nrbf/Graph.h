#pragma once
// A small object model of one serialized stream: class instances, arrays and strings as nodes in one
// table, their members and elements as values in one flat pool. The reader produces it; the writer
// takes one built by a caller. Nothing here knows any particular class.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nrbf/Format.h"

namespace eng::nrbf {

// The declared type of a member or of the elements of an array.
struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::string library;                            // Class: full name of its library

    bool operator==(const MemberType&) const = default;
};

struct ClassInfo {
    std::string name;     // full type name as written, generic arguments assembly-qualified
    std::string library;  // empty for the standard library's own classes
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
    bool valueType = false;  // writer: written inline where its declared slot is not `object`
    std::string plainName;   // reader: the name without libraries (see TypeName.h)

    bool operator==(const ClassInfo&) const = default;
};

using ClassRef = std::shared_ptr<const ClassInfo>;

using NodeIndex = std::uint32_t;

struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Node };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    std::uint64_t bits = 0;  // the primitive's little-endian bytes, zero-extended
    NodeIndex node = 0;

    static Value Null() { return {}; }
    static Value Of(NodeIndex n) { return {Kind::Node, PrimitiveType::None, 0, n}; }
    static Value Int32(std::int32_t v);
    static Value Boolean(bool v);
    static Value Single(float v);

    bool IsNull() const { return kind == Kind::Null; }
    bool IsPrimitive(PrimitiveType t) const { return kind == Kind::Primitive && primitive == t; }
    std::int32_t AsInt32() const;
    bool AsBoolean() const;
    float AsSingle() const;
};

enum class ArrayKind : std::uint8_t { SinglePrimitive, SingleObject, SingleString, Binary };

struct Node {
    enum class Kind : std::uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    ArrayKind arrayKind = ArrayKind::Binary;
    std::int32_t id = 0;      // reader: the object id in the stream
    std::size_t offset = 0;   // reader: where its record starts
    ClassRef cls;             // Class
    MemberType elementType;   // Array
    std::string text;         // String
    std::uint32_t first = 0;  // members or elements: [first, first + count) of Graph::values
    std::uint32_t count = 0;
};

struct Graph {
    std::vector<Node> nodes;
    std::vector<Value> values;
    NodeIndex root = 0;

    const Node& NodeAt(NodeIndex i) const { return nodes[i]; }
    const Value& ValueAt(const Node& n, std::uint32_t i) const { return values[n.first + i]; }
    // The member of a class node by name, or null when the class has no such member.
    const Value* Member(const Node& n, std::string_view name) const;

    // Building (the writer's side).
    NodeIndex AddString(std::string text);
    NodeIndex AddClass(ClassRef cls, const std::vector<Value>& members);
    NodeIndex AddArray(ArrayKind kind, MemberType elementType, const std::vector<Value>& elements);
    // Reserves a node with `count` null values to be filled in place, for large arrays.
    NodeIndex AddArray(ArrayKind kind, MemberType elementType, std::uint32_t count);
    Value& At(NodeIndex n, std::uint32_t i) { return values[nodes[n].first + i]; }
};

}  // namespace eng::nrbf
