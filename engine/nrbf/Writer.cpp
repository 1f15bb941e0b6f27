/*
 * Serializes a Graph into one stream, beginning with the root and working through a queue of
 * objects. Objects met in a slot are written as references and queued on first sight, while
 * strings and value types in typed slots are written in place. Ids come from one shared counter
 * that also advances on repeated lookups, so the order of the calls to Id is part of the output.
 * Library records must precede the records that name them, which is why each object's libraries
 * are written before its class record.
 */
#include "engine/nrbf/Writer.h"

#include <deque>
#include <string_view>
#include <unordered_map>

namespace eng::nrbf {
namespace {

class Emitter {
public:
    explicit Emitter(const Graph& g) : g_(g) {}

    std::vector<std::uint8_t> Run() {
        // This also catches an empty graph, where root is 0 and there are no nodes.
        if (g_.root >= g_.nodes.size()) Fail("root node out of range");
        out_.reserve(256 + g_.values.size() * 6);
        // The first lookup of all, so the root takes id 1. It also enters the root in nodeIds_,
        // where Top expects to find it.
        std::int32_t rootId = Id(Ident::Of(g_.root)).first;
        U8(RecordType::SerializedStreamHeader);
        I32(rootId);
        I32(-1);
        I32(1);
        I32(0);
        queue_.push_back(g_.root);
        while (!queue_.empty()) {
            // Copied and popped before Top runs, because Top appends to the same queue.
            NodeIndex n = queue_.front();
            queue_.pop_front();
            Top(n);
        }
        U8(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    // What the id counter sees: a node of the graph, a text, or a fresh object (a boxed value type or
    // a library name), which is never equal to an earlier one.
    struct Ident {
        enum class Kind { Node, Text, Fresh } kind;
        NodeIndex node = 0;
        std::string_view text;
        static Ident Of(NodeIndex n) { return {Kind::Node, n, {}}; }
        static Ident textOf(std::string_view t) { return {Kind::Text, 0, t}; }
        static Ident fresh() { return {Kind::Fresh, 0, {}}; }
        // A fresh identity differs even from itself, so two boxed values or libraries in a row
        // each take a new id.
        bool operator==(const Ident& o) const {
            if (kind != o.kind || kind == Kind::Fresh) return false;
            return kind == Kind::Node ? node == o.node : text == o.text;
        }
    };

    [[noreturn]] void Fail(const std::string& what) const { throw FormatError(out_.size(), what); }

    // The serializer's id rule: every lookup advances the counter, except a lookup of the very object
    // looked up last; a new object takes the counter's value.
    std::pair<std::int32_t, bool> Id(const Ident& who) {
        // Say the counter is at 5. Text "a" takes 5; "a" again at once returns 5 and leaves the
        // counter at 6; "b" takes 6; a further "a" returns 5 but moves the counter to 8, which the
        // next new object gets.
        if (havePrevious_ && who == previous_) return {previousId_, false};
        std::int32_t result = counter_;
        bool fresh = true;
        if (who.kind == Ident::Kind::Node) {
            // An existing entry is left as it is by emplace, so a known node keeps its first id
            // and added tells whether it is new.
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
        // Points the remembered text at the map's own key. Keys of an unordered_map stay in place
        // when it grows, so the view does not depend on how long the caller's text lives.
        if (who.kind == Ident::Kind::Text) previous_.text = textIds_.find(std::string(who.text))->first;
        havePrevious_ = true;
        previousId_ = result;
        return {result, fresh};
    }

    void U8(std::uint8_t v) { out_.push_back(v); }
    void U8(RecordType t) { out_.push_back(std::uint8_t(t)); }
    void I32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) out_.push_back(std::uint8_t(u >> (8 * i)));
    }
    // Writes the byte length in groups of seven bits, lowest first: 300 becomes AC 02. The
    // do-while form makes an empty string produce its single zero byte.
    void Str(std::string_view s) {
        std::size_t n = s.size();
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            out_.push_back(n ? b | 0x80 : b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void Raw(const Value& v, PrimitiveType p) {
        std::size_t size = PrimitiveSize(p);
        if (size == 0) Fail("primitive type " + std::to_string(int(p)) + " cannot be written");
        // The slot's declared type is all a reader has to find the width, so a value of another
        // type would shift everything after it.
        if (v.kind != Value::Kind::Primitive || v.primitive != p)
            Fail("value does not match its primitive member type");
        for (std::size_t i = 0; i < size; ++i) out_.push_back(std::uint8_t(v.bits >> (8 * i)));
    }

    void Library(const std::string& name) {
        // Each library is written once, at its first use. An empty name means the standard
        // library, which has no record and uses up no id.
        if (name.empty() || libraries_.count(name)) return;
        std::int32_t lib = Id(Ident::fresh()).first;
        libraries_.emplace(name, lib);
        U8(RecordType::BinaryLibrary);
        I32(lib);
        Str(name);
    }

    // Picks the library by the actual value where there is one and falls back on the declared type
    // for null. It returns a reference, so the empty result has to be a static object.
    const std::string& LibraryOf(const Value& v, const MemberType& declared) const {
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
    void MemberLibraries(const Node& n) {
        const ClassInfo& c = *n.cls;
        // Members and ClassRecord index names, types and values side by side and rely on this
        // check, so this function must run before either of them.
        if (c.memberNames.size() != n.count || c.memberTypes.size() != n.count)
            Fail("class " + c.name + " has " + std::to_string(n.count) + " values for " +
                 std::to_string(c.memberNames.size()) + " members");
        for (std::uint32_t i = 0; i < n.count; ++i) {
            const MemberType& t = c.memberTypes[i];
            if (t.binary == BinaryType::Primitive || t.binary == BinaryType::String) continue;
            Library(LibraryOf(g_.ValueAt(n, i), t));
        }
        // Adds the declared libraries that no value brought in, for instance when a member holds
        // an object from a different library. TypeInfo looks these up with at, which throws if one
        // is absent. The order of the two loops decides the library ids.
        for (const MemberType& t : c.memberTypes)
            if (t.binary == BinaryType::Class) Library(t.library);
    }

    void TypeInfo(const MemberType& t) {
        switch (t.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                U8(std::uint8_t(t.primitive));
                break;
            case BinaryType::SystemClass:
                Str(t.className);
                break;
            case BinaryType::Class:
                Str(t.className);
                I32(libraries_.at(t.library));
                break;
            default:
                break;
        }
    }

    // Describes a value as if its type had been declared, for members declared Object. A null or a
    // boxed primitive stays Object.
    MemberType ActualType(const Value& v) const {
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
                    // A class array is named after its element type: elements of class Item give
                    // "Item[]".
                    t.className = n.elementType.className + "[]";
                    t.library = n.elementType.library;
                }
                break;
        }
        return t;
    }

    void ClassRecord(const Node& n, std::int32_t objectId) {
        const ClassInfo& c = *n.cls;
        auto seen = metadata_.find(c.name);
        // Reuse needs equal member names and declared types, not just the same class name. The
        // short form then carries only this object's id and the id of the object that introduced
        // the layout, which is negative if that was an inline one.
        if (seen != metadata_.end() && seen->second.first->memberNames == c.memberNames &&
            seen->second.first->memberTypes == c.memberTypes) {
            U8(RecordType::ClassWithId);
            I32(objectId);
            I32(seen->second.second);
            return;
        }
        // Only the first metadata of a name is kept for reuse; a differing later one is written in full.
        if (seen == metadata_.end()) metadata_.emplace(c.name, std::make_pair(&c, objectId));
        bool system = c.library.empty();
        U8(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        I32(objectId);
        Str(c.name);
        I32(std::int32_t(c.memberNames.size()));
        for (const auto& m : c.memberNames) Str(m);
        // A member declared `object` is described by the type of this instance's value, as the standard
        // serializer does; reuse of the metadata is still decided by the declared types above.
        std::vector<MemberType> written = c.memberTypes;
        for (std::uint32_t i = 0; i < n.count; ++i)
            if (written[i].binary == BinaryType::Object) written[i] = ActualType(g_.ValueAt(n, i));
        // All type bytes go out before any extra data, the order in which ReadClassInfo takes
        // them.
        for (const auto& t : written) U8(std::uint8_t(t.binary));
        for (const auto& t : written) TypeInfo(t);
        if (!system) I32(libraries_.at(c.library));
    }

    void Top(NodeIndex index) {
        const Node& n = g_.nodes[index];
        // A node is queued only after Id has given it a number, so the lookup succeeds.
        std::int32_t objectId = nodeIds_.at(index);
        switch (n.kind) {
            case Node::Kind::Class:
                Library(n.cls->library);
                MemberLibraries(n);
                ClassRecord(n, objectId);
                Members(n, 0);
                break;
            case Node::Kind::Array:
                Array(n, objectId);
                break;
            // Reached only when the root itself is a string, as Slot writes all others in place
            // and does not queue them.
            case Node::Kind::String:
                U8(RecordType::BinaryObjectString);
                I32(objectId);
                Str(n.text);
                break;
        }
    }

    void Members(const Node& n, int depth) {
        for (std::uint32_t i = 0; i < n.count; ++i) Slot(n.cls->memberTypes[i], g_.ValueAt(n, i), depth);
    }

    // Writes a value type inside its owner's slot. The owner must already have written the library
    // of n, since only the libraries of its members are added here; those records then stand
    // between the owner's values, where the reader accepts them.
    void InlineObject(const Node& n, int depth) {
        // Slot, InlineObject and Members call one another, and this is the only recursion in the
        // writer. The limit ends a value type that contains itself; other objects go through the
        // queue and add no depth.
        if (depth > 64) Fail("value types nested too deeply");
        // Inline objects take a fresh number and carry it negated, so number 7 appears as -7. It
        // is drawn before the member libraries, which draw from the same counter.
        std::int32_t objectId = -Id(Ident::fresh()).first;
        MemberLibraries(n);
        ClassRecord(n, objectId);
        Members(n, depth + 1);
    }

    void Slot(const MemberType& type, const Value& v, int depth) {
        if (type.binary == BinaryType::Primitive) return Raw(v, type.primitive);
        switch (v.kind) {
            case Value::Kind::Null:
                U8(RecordType::ObjectNull);
                return;
            case Value::Kind::Primitive:
                U8(RecordType::MemberPrimitiveTyped);
                U8(std::uint8_t(v.primitive));
                return Raw(v, v.primitive);
            case Value::Kind::Node:
                break;
        }
        const Node& n = g_.nodes.at(v.node);
        if (n.kind == Node::Kind::String) {
            // Strings are matched by their text, not by node: two nodes with equal text share an
            // id, and the second is written as a reference to the first.
            auto [sid, fresh] = Id(Ident::textOf(n.text));
            if (fresh) {
                U8(RecordType::BinaryObjectString);
                I32(sid);
                Str(n.text);
            } else {
                U8(RecordType::MemberReference);
                I32(sid);
            }
            return;
        }
        // In a slot declared Object a value type is boxed, so it falls through and is referenced
        // and queued like any other object.
        if (n.kind == Node::Kind::Class && n.cls->valueType && type.binary != BinaryType::Object)
            return InlineObject(n, depth);
        auto [oid, fresh] = Id(Ident::Of(v.node));
        U8(RecordType::MemberReference);
        I32(oid);
        // Queued on first sight only, so each node is written once however many slots refer to it,
        // and cycles come to an end.
        if (fresh) queue_.push_back(v.node);
    }

    void Array(const Node& n, std::int32_t objectId) {
        const MemberType& e = n.elementType;
        switch (n.arrayKind) {
            case ArrayKind::SinglePrimitive:
                U8(RecordType::ArraySinglePrimitive);
                I32(objectId);
                I32(std::int32_t(n.count));
                U8(std::uint8_t(e.primitive));
                for (std::uint32_t i = 0; i < n.count; ++i) Raw(g_.ValueAt(n, i), e.primitive);
                return;
            case ArrayKind::SingleObject:
            case ArrayKind::SingleString:
                U8(n.arrayKind == ArrayKind::SingleObject ? RecordType::ArraySingleObject
                                                          : RecordType::ArraySingleString);
                I32(objectId);
                I32(std::int32_t(n.count));
                break;
            case ArrayKind::Binary:
                // Has to precede the array's type byte, because a library record cannot stand
                // inside another record and TypeInfo needs the id.
                if (e.binary == BinaryType::Class) Library(e.library);
                U8(RecordType::BinaryArray);
                I32(objectId);
                U8(0);  // single-dimensional
                I32(1);
                I32(std::int32_t(n.count));
                U8(std::uint8_t(e.binary));
                TypeInfo(e);
                if (e.binary == BinaryType::Primitive) {
                    for (std::uint32_t i = 0; i < n.count; ++i) Raw(g_.ValueAt(n, i), e.primitive);
                    return;
                }
                break;
        }
        // Neighbouring nulls are joined into one record: a single null is ObjectNull, 2 to 255 use
        // the one-byte count, and 300 use the four-byte count. Class members are not joined, as
        // the reader refuses runs outside arrays.
        for (std::uint32_t i = 0; i < n.count;) {
            if (!g_.ValueAt(n, i).IsNull()) {
                Slot(e, g_.ValueAt(n, i), 0);
                ++i;
                continue;
            }
            std::uint32_t run = 1;
            while (i + run < n.count && g_.ValueAt(n, i + run).IsNull()) ++run;
            if (run == 1) {
                U8(RecordType::ObjectNull);
            } else if (run < 256) {
                U8(RecordType::ObjectNullMultiple256);
                U8(std::uint8_t(run));
            } else {
                U8(RecordType::ObjectNullMultiple);
                I32(std::int32_t(run));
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
    // For each class name, its first layout and the id of the object that carried it. The pointer
    // refers to a ClassInfo kept alive by the graph's nodes, so the graph must stay unchanged
    // during the write.
    std::unordered_map<std::string, std::pair<const ClassInfo*, std::int32_t>> metadata_;
    std::deque<NodeIndex> queue_;
};

}  // namespace

// On a graph that does not fit its declared types this throws FormatError, whose offset is the
// number of bytes produced so far, not a place in the graph.
std::vector<std::uint8_t> Write(const Graph& graph) { return Emitter(graph).Run(); }

}  // namespace eng::nrbf
