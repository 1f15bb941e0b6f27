/*
 * Translates between plain values and the object graph that the NRBF writer and reader work on,
 * for dictionaries, enumerations and game classes. On the way out, Builder appends nodes to its
 * public graph and hands back Values that refer to them, reusing class descriptions and comparers
 * it has already made. On the way in, Reader checks the shape of a node before its contents are
 * used and throws FormatError with an offset when it does not fit. Both directions derive
 * dictionary names from the same pair of Kinds, so a dictionary is recognised only under the kinds
 * it was built with.
 */
#include "game/saves/SaveGraph.h"

#include "engine/nrbf/TypeName.h"

namespace BaseAssets::SaveGraph {

using eng::nrbf::BinaryType;
using eng::nrbf::ClassInfo;
using eng::nrbf::ClassRef;
using eng::nrbf::FormatError;
using eng::nrbf::MemberType;
using eng::nrbf::Node;
using eng::nrbf::PrimitiveType;
using eng::nrbf::Value;

std::string Kind::FullName() const {
    switch (tag) {
        case Tag::String:
            return "System.String";
        case Tag::Int32:
            return "System.Int32";
        case Tag::Boolean:
            return "System.Boolean";
        case Tag::Single:
            return "System.Single";
        case Tag::Object:
            return "System.Object";
        default:
            return name;
    }
}

// Inside a generic argument list each type carries its library: Int32 becomes "System.Int32,
// mscorlib, ...", while an enumeration or class of the game is followed by GameLibrary. Object
// counts as a standard type.
std::string Kind::QualifiedName() const {
    bool game = tag == Tag::Enum || tag == Tag::Class;
    return FullName() + ", " + (game ? GameLibrary : StandardLibrary);
}

MemberType Kind::ToMemberType() const {
    MemberType m;
    switch (tag) {
        case Tag::String:
            m.binary = BinaryType::String;
            break;
        case Tag::Int32:
            m.binary = BinaryType::Primitive;
            m.primitive = PrimitiveType::Int32;
            break;
        case Tag::Boolean:
            m.binary = BinaryType::Primitive;
            m.primitive = PrimitiveType::Boolean;
            break;
        case Tag::Single:
            m.binary = BinaryType::Primitive;
            m.primitive = PrimitiveType::Single;
            break;
        case Tag::Object:
            m.binary = BinaryType::Object;
            break;
        // An enumeration is declared as a class too, because Builder::Enumeration stores it as a
        // class node holding value__ and not as a bare Int32. The declared type and the stored
        // value have to agree.
        case Tag::Enum:
        case Tag::Class:
            m.binary = BinaryType::Class;
            m.className = name;
            m.library = GameLibrary;
            break;
    }
    return m;
}

namespace {

// Trial division by odd numbers up to the square root. The divisor is 64 bits wide, so d * d
// cannot overflow for the candidates below 0x7FFFFFFF that PrimeAtLeast passes in.
bool IsPrime(std::int64_t n) {
    if (n % 2 == 0) return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2)
        if (n % d == 0) return false;
    return true;
}

// The standard dictionary's table of bucket counts, and its rule past the table.
std::int64_t PrimeAtLeast(std::int64_t min) {
    static constexpr std::int64_t primes[] = {
        3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
        131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
        1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
        12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
        108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
        968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    // The table ascends, so the first entry that is large enough is also the smallest: 14 gives 17
    // and 34 gives 37.
    for (std::int64_t p : primes)
        if (p >= min) return p;
    // Past the table only odd numbers are tried; min | 1 turns an even start into the next odd
    // one. Primes that lie one above a multiple of 101 are passed over, as the standard rule does.
    for (std::int64_t i = min | 1; i < 0x7FFFFFFF; i += 2)
        if (IsPrime(i) && (i - 1) % 101 != 0) return i;
    return min;
}

// Puts every argument in brackets of its own, since the qualified names contain commas themselves:
// the arguments A and B give "System.Collections.Generic.Dictionary`2[[A],[B]]".
std::string Generic(const char* base, const std::vector<std::string>& args) {
    std::string s = std::string("System.Collections.Generic.") + base + "[";
    for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ",[" : "[") + args[i] + "]";
    return s + "]";
}

}  // namespace

std::int32_t HashSize(std::size_t count) {
    if (count == 0) return 0;
    // Growth is replayed from the first size, because the result depends on the steps taken and
    // not only on the count. Ten entries go from 3 to 7 (at least 6) to 17 (at least 14), although
    // 11 buckets would have held them.
    std::int64_t size = PrimeAtLeast(0);
    while (static_cast<std::int64_t>(count) > size) {
        std::int64_t doubled = 2 * size;
        // Doubling is done in 64 bits and clamped here, so the size still fits the 32-bit result.
        size = doubled > 0x7FEFFFFD ? 0x7FEFFFFD : PrimeAtLeast(doubled);
    }
    return static_cast<std::int32_t>(size);
}

std::string DictionaryName(const Kind& k, const Kind& v) {
    return Generic("Dictionary`2", {k.QualifiedName(), v.QualifiedName()});
}
std::string PairName(const Kind& k, const Kind& v) {
    return Generic("KeyValuePair`2", {k.QualifiedName(), v.QualifiedName()});
}
// The name includes the qualified key type, so it is unique per key kind and Builder::Dictionary
// can use it to find the shared comparer.
std::string ComparerName(const Kind& k) {
    return Generic(k.tag == Kind::Tag::Enum ? "EnumEqualityComparer`1" : "GenericEqualityComparer`1",
                   {k.QualifiedName()});
}

ClassRef Builder::GameClass(const std::string& name, std::vector<std::string> members, std::vector<MemberType> types,
                            bool valueType) {
    // The lookup is by name alone. After the first call the members and types passed in are
    // ignored and the first layout comes back, so within one Builder a class name must keep a
    // single layout.
    auto& c = classes_[name];
    if (!c)
        c = std::make_shared<const ClassInfo>(
            ClassInfo{name, GameLibrary, std::move(members), std::move(types), valueType, {}});
    return c;
}

ClassRef Builder::SystemClass(const std::string& name, std::vector<std::string> members, std::vector<MemberType> types,
                              bool valueType) {
    // The member count is part of the lookup because one dictionary name occurs in two layouts:
    // three members when empty ("/3") and four with KeyValuePairs ("/4"). With the name alone, the
    // second layout would get the description of the first.
    auto& c = classes_[name + "/" + std::to_string(members.size())];
    if (!c)
        c = std::make_shared<const ClassInfo>(ClassInfo{name, "", std::move(members), std::move(types), valueType, {}});
    return c;
}

Value Builder::Enumeration(const std::string& name, std::int32_t v) {
    MemberType i32{BinaryType::Primitive, PrimitiveType::Int32, {}, {}};
    return Value::Of(graph.AddClass(GameClass(name, {"value__"}, {i32}, true), {Value::Int32(v)}));
}

Value Builder::Dictionary(const Kind& key, const Kind& value, const std::vector<std::pair<Value, Value>>& entries) {
    MemberType i32{BinaryType::Primitive, PrimitiveType::Int32, {}, {}};
    std::string comparer = ComparerName(key);
    // The default comparer of a key type is one object, shared by every dictionary with that key.
    auto found = comparers_.find(comparer);
    if (found == comparers_.end())
        found = comparers_.emplace(comparer, graph.AddClass(SystemClass(comparer, {}, {}, false), {})).first;
    MemberType comparerType{BinaryType::SystemClass, PrimitiveType::None, comparer, {}};
    std::string pair = PairName(key, value);
    // Version equals the number of entries, as if each addition had raised it by one. Four entries
    // give Version 4 and HashSize 7; none give 0 and 0.
    std::vector<Value> members{Value::Int32(std::int32_t(entries.size())), Value::Of(found->second),
                               Value::Int32(HashSize(entries.size()))};
    std::vector<std::string> names{"Version", "Comparer", "HashSize"};
    std::vector<MemberType> types{i32, comparerType, i32};
    // An empty dictionary leaves out the KeyValuePairs member altogether, matching its HashSize of
    // 0; Reader::Dictionary accepts the missing member.
    if (!entries.empty()) {
        auto pairClass = SystemClass(pair, {"key", "value"}, {key.ToMemberType(), value.ToMemberType()}, true);
        MemberType element{BinaryType::SystemClass, PrimitiveType::None, pair, {}};
        auto array = graph.AddArray(eng::nrbf::ArrayKind::Binary, element, std::uint32_t(entries.size()));
        // The right side of the assignment is evaluated first, so the pair is already in the graph
        // when At returns the reference to the array slot.
        for (std::size_t i = 0; i < entries.size(); ++i)
            graph.At(array, std::uint32_t(i)) =
                Value::Of(graph.AddClass(pairClass, {entries[i].first, entries[i].second}));
        members.push_back(Value::Of(array));
        names.push_back("KeyValuePairs");
        types.push_back({BinaryType::SystemClass, PrimitiveType::None, pair + "[]", {}});
    }
    auto dict = SystemClass(DictionaryName(key, value), std::move(names), std::move(types), false);
    return Value::Of(graph.AddClass(dict, members));
}

// Names go in without libraries, the form in which Reader compares them. Only the name of a class
// value itself is added here, not the types of its members.
void PermitDictionary(eng::nrbf::ReadPolicy& policy, const Kind& key, const Kind& value) {
    policy.classes.insert(eng::nrbf::WithoutLibraries(DictionaryName(key, value)));
    policy.classes.insert(eng::nrbf::WithoutLibraries(PairName(key, value)));
    policy.classes.insert(eng::nrbf::WithoutLibraries(ComparerName(key)));
    // Older runtimes write the comparer of an enumeration key as the general object comparer.
    policy.classes.insert(eng::nrbf::WithoutLibraries(Generic("ObjectEqualityComparer`1", {key.QualifiedName()})));
    if (key.tag == Kind::Tag::Enum) policy.classes.insert(key.name);
    if (value.tag == Kind::Tag::Enum || value.tag == Kind::Tag::Class) policy.classes.insert(value.name);
}

// Expects `name` without libraries and uses the plain name stored with the class when there is
// one. `at` is the position of the holder, used while there is no node to blame; a node of the
// wrong class is reported at its own offset.
const Node& Reader::ClassNode(const Value& v, const std::string& name, std::size_t at) const {
    if (v.kind != Value::Kind::Node) throw FormatError(at, "expected an object of class " + name);
    const Node& n = g.NodeAt(v.node);
    if (n.kind != Node::Kind::Class ||
        (n.cls->plainName.empty() ? eng::nrbf::WithoutLibraries(n.cls->name) : n.cls->plainName) != name)
        throw FormatError(n.offset, "expected an object of class " + name);
    return n;
}

const Value& Reader::Member(const Node& n, const char* name) const {
    const Value* v = g.Member(n, name);
    if (!v) throw FormatError(n.offset, "class " + n.cls->name + " has no member " + name);
    return *v;
}

std::int32_t Reader::Int32(const Value& v, std::size_t at) const {
    if (!v.IsPrimitive(PrimitiveType::Int32)) throw FormatError(at, "expected a 32-bit integer");
    return v.AsInt32();
}
bool Reader::Boolean(const Value& v, std::size_t at) const {
    if (!v.IsPrimitive(PrimitiveType::Boolean)) throw FormatError(at, "expected a boolean");
    return v.AsBoolean();
}
float Reader::Single(const Value& v, std::size_t at) const {
    if (!v.IsPrimitive(PrimitiveType::Single)) throw FormatError(at, "expected a 32-bit float");
    return v.AsSingle();
}
// The returned reference points into the graph and must not outlive it.
const std::string& Reader::Text(const Value& v, std::size_t at) const {
    if (v.kind != Value::Kind::Node || g.NodeAt(v.node).kind != Node::Kind::String)
        throw FormatError(at, "expected a string");
    return g.NodeAt(v.node).text;
}
// Any 32-bit number is accepted, including one that has no name in the enumeration; range checks
// are left to the caller.
std::int32_t Reader::Enumeration(const Value& v, const std::string& name, std::size_t at) const {
    const Node& n = ClassNode(v, name, at);
    return Int32(Member(n, "value__"), n.offset);
}

// Answers by class name alone and returns false for a value that is no node, so it can be asked
// before Dictionary, which throws on a mismatch.
bool Reader::IsDictionary(const Value& v, const Kind& key, const Kind& value) const {
    if (v.kind != Value::Kind::Node) return false;
    const Node& n = g.NodeAt(v.node);
    return n.kind == Node::Kind::Class && n.cls &&
           eng::nrbf::WithoutLibraries(n.cls->name) == eng::nrbf::WithoutLibraries(DictionaryName(key, value));
}

void Reader::Dictionary(const Value& v, const Kind& key, const Kind& value, std::size_t at,
                        const std::function<void(const Value&, const Value&, std::size_t)>& each) const {
    std::string name = eng::nrbf::WithoutLibraries(DictionaryName(key, value));
    const Node& d = ClassNode(v, name, at);
    // Both numbers are checked for presence and type and then dropped, as the entries alone
    // determine the content. The comparer is not looked at.
    Int32(Member(d, "Version"), d.offset);
    Int32(Member(d, "HashSize"), d.offset);
    const Value* pairs = g.Member(d, "KeyValuePairs");
    if (!pairs || pairs->IsNull()) return;  // a dictionary that never had storage
    if (pairs->kind != Value::Kind::Node || g.NodeAt(pairs->node).kind != Node::Kind::Array)
        throw FormatError(d.offset, "KeyValuePairs is not an array");
    const Node& array = g.NodeAt(pairs->node);
    std::string pair = eng::nrbf::WithoutLibraries(PairName(key, value));
    // An element that is not a pair of exactly these kinds stops the walk with an error at the
    // array's offset or its own, after earlier entries have already been passed on. Repeated keys
    // are not detected here; `each` has to deal with them.
    for (std::uint32_t i = 0; i < array.count; ++i) {
        const Node& kv = ClassNode(g.ValueAt(array, i), pair, array.offset);
        each(Member(kv, "key"), Member(kv, "value"), kv.offset);
    }
}

}  // namespace BaseAssets::SaveGraph
