#include "engine/nrbf/Writer.h"

#include <deque>
#include <string_view>
#include <unordered_map>

namespace eng::nrbf {
namespace {

class Emitter {
public:
    explicit Emitter(const Graph& g) : g_(g) {}

    std::vector<std::uint8_t> run() {
        if (g_.root >= g_.nodes.size()) fail("root node out of range");
        out_.reserve(256 + g_.values.size() * 6);
        std::int32_t rootId = id(Ident::of(g_.root)).first;
        u8(RecordType::SerializedStreamHeader);
        i32(rootId);
        i32(-1);
        i32(1);
        i32(0);
        queue_.push_back(g_.root);
        while (!queue_.empty()) {
            NodeIndex n = queue_.front();
            queue_.pop_front();
            top(n);
        }
        u8(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    // What the id counter sees: a node of the graph, a text, or a fresh object (a boxed value type or
    // a library name), which is never equal to an earlier one.
    struct Ident {
        enum class Kind { Node, Text, Fresh } kind;
        NodeIndex node = 0;
        std::string_view text;
        static Ident of(NodeIndex n) { return {Kind::Node, n, {}}; }
        static Ident textOf(std::string_view t) { return {Kind::Text, 0, t}; }
        static Ident fresh() { return {Kind::Fresh, 0, {}}; }
        bool operator==(const Ident& o) const {
            if (kind != o.kind || kind == Kind::Fresh) return false;
            return kind == Kind::Node ? node == o.node : text == o.text;
        }
    };

    [[noreturn]] void fail(const std::string& what) const { throw FormatError(out_.size(), what); }

    // The serializer's id rule: every lookup advances the counter, except a lookup of the very object
    // looked up last; a new object takes the counter's value.
    std::pair<std::int32_t, bool> id(const Ident& who) {
        if (havePrevious_ && who == previous_) return {previousId_, false};
        std::int32_t result = counter_;
        bool fresh = true;
        if (who.kind == Ident::Kind::Node) {
            auto [it, added] = nodeIds_.emplace(who.node, counter_);
            result = it->second;
            fresh = added;
        } else if (who.kind == Ident::Kind::Text) {
            auto [it, added] = textIds_.emplace(std::string(who.text), counter_);
            result = it->second;
            fresh = added;
        }
        ++counter_;
        previous_ = who;
        if (who.kind == Ident::Kind::Text) previous_.text = textIds_.find(std::string(who.text))->first;
        havePrevious_ = true;
        previousId_ = result;
        return {result, fresh};
    }

    void u8(std::uint8_t v) { out_.push_back(v); }
    void u8(RecordType t) { out_.push_back(std::uint8_t(t)); }
    void i32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) out_.push_back(std::uint8_t(u >> (8 * i)));
    }
    void str(std::string_view s) {
        std::size_t n = s.size();
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            out_.push_back(n ? b | 0x80 : b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void raw(const Value& v, PrimitiveType p) {
        std::size_t size = primitiveSize(p);
        if (size == 0) fail("primitive type " + std::to_string(int(p)) + " cannot be written");
        if (v.kind != Value::Kind::Primitive || v.primitive != p)
            fail("value does not match its primitive member type");
        for (std::size_t i = 0; i < size; ++i) out_.push_back(std::uint8_t(v.bits >> (8 * i)));
    }

    void library(const std::string& name) {
        if (name.empty() || libraries_.count(name)) return;
        std::int32_t lib = id(Ident::fresh()).first;
        libraries_.emplace(name, lib);
        u8(RecordType::BinaryLibrary);
        i32(lib);
        str(name);
    }

    const std::string& libraryOf(const Value& v, const MemberType& declared) const {
        static const std::string none;
        if (v.kind == Value::Kind::Node) {
            const Node& n = g_.nodes.at(v.node);
            if (n.kind == Node::Kind::Class) return n.cls->library;
            if (n.kind == Node::Kind::Array && n.elementType.binary == BinaryType::Class) return n.elementType.library;
            return none;
        }
        if (v.kind == Value::Kind::Null && declared.binary == BinaryType::Class) return declared.library;
        return none;
    }

    // Libraries of the members' classes come before the record that names them.
    void memberLibraries(const Node& n) {
        const ClassInfo& c = *n.cls;
        if (c.memberNames.size() != n.count || c.memberTypes.size() != n.count)
            fail("class " + c.name + " has " + std::to_string(n.count) + " values for " +
                 std::to_string(c.memberNames.size()) + " members");
        for (std::uint32_t i = 0; i < n.count; ++i) {
            const MemberType& t = c.memberTypes[i];
            if (t.binary == BinaryType::Primitive || t.binary == BinaryType::String) continue;
            library(libraryOf(g_.value(n, i), t));
        }
        for (const MemberType& t : c.memberTypes)
            if (t.binary == BinaryType::Class) library(t.library);
    }

    void typeInfo(const MemberType& t) {
        switch (t.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                u8(std::uint8_t(t.primitive));
                break;
            case BinaryType::SystemClass:
                str(t.className);
                break;
            case BinaryType::Class:
                str(t.className);
                i32(libraries_.at(t.library));
                break;
            default:
                break;
        }
    }

    MemberType actualType(const Value& v) const {
        MemberType t;  // Object: null values and boxed primitives
        if (v.kind != Value::Kind::Node) return t;
        const Node& n = g_.nodes.at(v.node);
        switch (n.kind) {
            case Node::Kind::String:
                t.binary = BinaryType::String;
                break;
            case Node::Kind::Class:
                t.binary = n.cls->library.empty() ? BinaryType::SystemClass : BinaryType::Class;
                t.className = n.cls->name;
                t.library = n.cls->library;
                break;
            case Node::Kind::Array:
                if (n.arrayKind == ArrayKind::SinglePrimitive) {
                    t.binary = BinaryType::PrimitiveArray;
                    t.primitive = n.elementType.primitive;
                } else if (n.arrayKind == ArrayKind::SingleObject) {
                    t.binary = BinaryType::ObjectArray;
                } else if (n.arrayKind == ArrayKind::SingleString) {
                    t.binary = BinaryType::StringArray;
                } else if (!n.elementType.className.empty()) {
                    t.binary = n.elementType.library.empty() ? BinaryType::SystemClass : BinaryType::Class;
                    t.className = n.elementType.className + "[]";
                    t.library = n.elementType.library;
                }
                break;
        }
        return t;
    }

    void classRecord(const Node& n, std::int32_t objectId) {
        const ClassInfo& c = *n.cls;
        auto seen = metadata_.find(c.name);
        if (seen != metadata_.end() && seen->second.first->memberNames == c.memberNames &&
            seen->second.first->memberTypes == c.memberTypes) {
            u8(RecordType::ClassWithId);
            i32(objectId);
            i32(seen->second.second);
            return;
        }
        // Only the first metadata of a name is kept for reuse; a differing later one is written in full.
        if (seen == metadata_.end()) metadata_.emplace(c.name, std::make_pair(&c, objectId));
        bool system = c.library.empty();
        u8(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        i32(objectId);
        str(c.name);
        i32(std::int32_t(c.memberNames.size()));
        for (const auto& m : c.memberNames) str(m);
        // A member declared `object` is described by the type of this instance's value, as the standard
        // serializer does; reuse of the metadata is still decided by the declared types above.
        std::vector<MemberType> written = c.memberTypes;
        for (std::uint32_t i = 0; i < n.count; ++i)
            if (written[i].binary == BinaryType::Object) written[i] = actualType(g_.value(n, i));
        for (const auto& t : written) u8(std::uint8_t(t.binary));
        for (const auto& t : written) typeInfo(t);
        if (!system) i32(libraries_.at(c.library));
    }

    void top(NodeIndex index) {
        const Node& n = g_.nodes[index];
        std::int32_t objectId = nodeIds_.at(index);
        switch (n.kind) {
            case Node::Kind::Class:
                library(n.cls->library);
                memberLibraries(n);
                classRecord(n, objectId);
                members(n, 0);
                break;
            case Node::Kind::Array:
                array(n, objectId);
                break;
            case Node::Kind::String:
                u8(RecordType::BinaryObjectString);
                i32(objectId);
                str(n.text);
                break;
        }
    }

    void members(const Node& n, int depth) {
        for (std::uint32_t i = 0; i < n.count; ++i) slot(n.cls->memberTypes[i], g_.value(n, i), depth);
    }

    void inlineObject(const Node& n, int depth) {
        if (depth > 64) fail("value types nested too deeply");
        std::int32_t objectId = -id(Ident::fresh()).first;
        memberLibraries(n);
        classRecord(n, objectId);
        members(n, depth + 1);
    }

    void slot(const MemberType& type, const Value& v, int depth) {
        if (type.binary == BinaryType::Primitive) return raw(v, type.primitive);
        switch (v.kind) {
            case Value::Kind::Null:
                u8(RecordType::ObjectNull);
                return;
            case Value::Kind::Primitive:
                u8(RecordType::MemberPrimitiveTyped);
                u8(std::uint8_t(v.primitive));
                return raw(v, v.primitive);
            case Value::Kind::Node:
                break;
        }
        const Node& n = g_.nodes.at(v.node);
        if (n.kind == Node::Kind::String) {
            auto [sid, fresh] = id(Ident::textOf(n.text));
            if (fresh) {
                u8(RecordType::BinaryObjectString);
                i32(sid);
                str(n.text);
            } else {
                u8(RecordType::MemberReference);
                i32(sid);
            }
            return;
        }
        if (n.kind == Node::Kind::Class && n.cls->valueType && type.binary != BinaryType::Object)
            return inlineObject(n, depth);
        auto [oid, fresh] = id(Ident::of(v.node));
        u8(RecordType::MemberReference);
        i32(oid);
        if (fresh) queue_.push_back(v.node);
    }

    void array(const Node& n, std::int32_t objectId) {
        const MemberType& e = n.elementType;
        switch (n.arrayKind) {
            case ArrayKind::SinglePrimitive:
                u8(RecordType::ArraySinglePrimitive);
                i32(objectId);
                i32(std::int32_t(n.count));
                u8(std::uint8_t(e.primitive));
                for (std::uint32_t i = 0; i < n.count; ++i) raw(g_.value(n, i), e.primitive);
                return;
            case ArrayKind::SingleObject:
            case ArrayKind::SingleString:
                u8(n.arrayKind == ArrayKind::SingleObject ? RecordType::ArraySingleObject
                                                          : RecordType::ArraySingleString);
                i32(objectId);
                i32(std::int32_t(n.count));
                break;
            case ArrayKind::Binary:
                if (e.binary == BinaryType::Class) library(e.library);
                u8(RecordType::BinaryArray);
                i32(objectId);
                u8(0);  // single-dimensional
                i32(1);
                i32(std::int32_t(n.count));
                u8(std::uint8_t(e.binary));
                typeInfo(e);
                if (e.binary == BinaryType::Primitive) {
                    for (std::uint32_t i = 0; i < n.count; ++i) raw(g_.value(n, i), e.primitive);
                    return;
                }
                break;
        }
        for (std::uint32_t i = 0; i < n.count;) {
            if (!g_.value(n, i).isNull()) {
                slot(e, g_.value(n, i), 0);
                ++i;
                continue;
            }
            std::uint32_t run = 1;
            while (i + run < n.count && g_.value(n, i + run).isNull()) ++run;
            if (run == 1) {
                u8(RecordType::ObjectNull);
            } else if (run < 256) {
                u8(RecordType::ObjectNullMultiple256);
                u8(std::uint8_t(run));
            } else {
                u8(RecordType::ObjectNullMultiple);
                i32(std::int32_t(run));
            }
            i += run;
        }
    }

    const Graph& g_;
    std::vector<std::uint8_t> out_;
    std::int32_t counter_ = 1;
    Ident previous_ = Ident::fresh();
    bool havePrevious_ = false;
    std::int32_t previousId_ = 0;
    std::unordered_map<NodeIndex, std::int32_t> nodeIds_;
    std::unordered_map<std::string, std::int32_t> textIds_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    std::unordered_map<std::string, std::pair<const ClassInfo*, std::int32_t>> metadata_;
    std::deque<NodeIndex> queue_;
};

}  // namespace

std::vector<std::uint8_t> write(const Graph& graph) { return Emitter(graph).run(); }

}  // namespace eng::nrbf
