#pragma once
// What the game's save files share on top of the generic format: the game's library name, the
// standard library's dictionary in its serialized form (with the comparer and bucket count the
// standard serializer writes), enumerations as inline value types, and the checks that turn a read
// graph back into plain values with the offset of anything that does not fit.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nrbf/Graph.h"
#include "engine/nrbf/Reader.h"

namespace BaseAssets::SaveGraph {

// The game's own classes are written as from this library; a reader takes any library name.
inline constexpr const char* GameLibrary = "Lumberlane, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* StandardLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// The declared type of a dictionary key or value, or of a class member.
struct Kind {
    enum class Tag { String, Int32, Boolean, Single, Object, Enum, Class } tag;
    std::string name;  // Enum and Class: the game's full type name, e.g. "Value+Type"

    static Kind String() { return {Tag::String, {}}; }
    static Kind Int32() { return {Tag::Int32, {}}; }
    static Kind Boolean() { return {Tag::Boolean, {}}; }
    static Kind Single() { return {Tag::Single, {}}; }
    static Kind Object() { return {Tag::Object, {}}; }
    static Kind Enumeration(std::string n) { return {Tag::Enum, std::move(n)}; }
    static Kind GameClass(std::string n) { return {Tag::Class, std::move(n)}; }

    std::string FullName() const;       // "System.Int32", "Value+Type"
    std::string QualifiedName() const;  // with its library, as inside generic arguments
    eng::nrbf::MemberType ToMemberType() const;
};

// Bucket count of a dictionary filled with `count` additions: 0 without storage, otherwise the size
// reached by the standard dictionary's growth through its prime table.
std::int32_t HashSize(std::size_t count);

std::string DictionaryName(const Kind& key, const Kind& value);  // qualified, as written
std::string PairName(const Kind& key, const Kind& value);
std::string ComparerName(const Kind& key);

// Builds a graph for the writer; classes and comparers are made once and shared.
class Builder {
public:
    eng::nrbf::Graph graph;

    eng::nrbf::ClassRef GameClass(const std::string& name, std::vector<std::string> members,
                                  std::vector<eng::nrbf::MemberType> types, bool valueType);
    eng::nrbf::Value Text(const std::string& s) { return eng::nrbf::Value::Of(graph.AddString(s)); }
    // An enumeration value, written inline as its class with the one member value__.
    eng::nrbf::Value Enumeration(const std::string& name, std::int32_t v);
    // A dictionary built by adding `entries` in order.
    eng::nrbf::Value Dictionary(const Kind& key, const Kind& value,
                                const std::vector<std::pair<eng::nrbf::Value, eng::nrbf::Value>>& entries);

private:
    eng::nrbf::ClassRef SystemClass(const std::string& name, std::vector<std::string> members,
                                    std::vector<eng::nrbf::MemberType> types, bool valueType);
    std::unordered_map<std::string, eng::nrbf::ClassRef> classes_;
    std::unordered_map<std::string, eng::nrbf::NodeIndex> comparers_;
};

// Names (without libraries) that a reader must permit for dictionaries of these kinds.
void PermitDictionary(eng::nrbf::ReadPolicy& policy, const Kind& key, const Kind& value);

// Checks on a read graph; each failure throws eng::nrbf::FormatError at the offending record.
class Reader {
public:
    explicit Reader(const eng::nrbf::Graph& g) : g(g) {}
    const eng::nrbf::Graph& g;

    const eng::nrbf::Node& ClassNode(const eng::nrbf::Value& v, const std::string& name, std::size_t at) const;
    const eng::nrbf::Value& Member(const eng::nrbf::Node& n, const char* name) const;
    std::int32_t Int32(const eng::nrbf::Value& v, std::size_t at) const;
    bool Boolean(const eng::nrbf::Value& v, std::size_t at) const;
    float Single(const eng::nrbf::Value& v, std::size_t at) const;
    const std::string& Text(const eng::nrbf::Value& v, std::size_t at) const;
    std::int32_t Enumeration(const eng::nrbf::Value& v, const std::string& name, std::size_t at) const;
    // Whether `v` is a dictionary of these kinds (its entries are not checked yet).
    bool IsDictionary(const eng::nrbf::Value& v, const Kind& key, const Kind& value) const;
    // Calls `each(key, value, offset)` for every entry of the dictionary `v` in file order.
    void Dictionary(
        const eng::nrbf::Value& v, const Kind& key, const Kind& value, std::size_t at,
        const std::function<void(const eng::nrbf::Value&, const eng::nrbf::Value&, std::size_t)>& each) const;
};

}  // namespace BaseAssets::SaveGraph
