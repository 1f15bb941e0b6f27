/*
 * Decodes a serialized stream record by record and builds the Graph from it in a single forward
 * pass. Run alternates between two states: with no object open it reads a top-level record,
 * otherwise it fills the next slot of the innermost open object through the frames on stack_.
 * Class records register their layout and libraries their name under an id, so both must appear
 * before the records that use them. References between objects may point forward, so they are
 * parked as raw ids and turned into node indices only after the message end.
 */
#include "engine/nrbf/Reader.h"

#include <cstring>
#include <limits>
#include <unordered_map>

#include "engine/nrbf/TypeName.h"

namespace eng::nrbf {
namespace {

// Decodes each sequence to its code point and then checks the value, since well-formed bit
// patterns alone would still admit overlong forms and surrogates. E2 82 AC gives 0x2, then 0x82,
// then 0x20AC, which passes. C0 80 gives 0, below the 0x80 that two bytes must reach, and is
// refused.
bool ValidUtf8(const std::uint8_t* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        std::uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else
            return false;
        // The whole sequence must fit before its continuation bytes are read, so a text that ends
        // inside a character is refused without looking past n.
        if (i + len > n) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Indexed by sequence length: the smallest code point that needs that many bytes. Entries
        // 0 and 1 are fillers, because one-byte characters never get here.
        static constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Used for error texts. The record's type byte is the index, so the order of the names must follow
// the numeric values; a byte past the table gets the fallback text.
const char* RecordName(std::uint8_t t) {
    static constexpr const char* names[] = {"SerializedStreamHeader",
                                            "ClassWithId",
                                            "SystemClassWithMembers",
                                            "ClassWithMembers",
                                            "SystemClassWithMembersAndTypes",
                                            "ClassWithMembersAndTypes",
                                            "BinaryObjectString",
                                            "BinaryArray",
                                            "MemberPrimitiveTyped",
                                            "MemberReference",
                                            "ObjectNull",
                                            "MessageEnd",
                                            "BinaryLibrary",
                                            "ObjectNullMultiple256",
                                            "ObjectNullMultiple",
                                            "ArraySinglePrimitive",
                                            "ArraySingleObject",
                                            "ArraySingleString"};
    return t < std::size(names) ? names[t] : "unknown record";
}

class Parser {
public:
    // The budget limits all slots of the graph taken together, not those of one object. A stream
    // of 100 bytes can pay for 116 members and elements in total.
    Parser(std::span<const std::uint8_t> bytes, const ReadPolicy& policy)
        : data_(bytes), policy_(policy), budget_(bytes.size() + 16) {}

    Graph Run() {
        ReadHeader();
        for (;;) {
            if (stack_.empty()) {
                // Taken before the type byte is consumed, so errors and Node::offset point at the
                // start of the record.
                std::size_t at = pos_;
                auto t = U8();
                // The end record is recognised only while no object is open. Inside an object the
                // same byte reaches FillNext, which refuses it, so a stream cannot finish with
                // unfilled slots.
                if (t == std::uint8_t(RecordType::MessageEnd)) break;
                if (t == std::uint8_t(RecordType::BinaryLibrary)) {
                    ReadLibrary(at);
                    continue;
                }
                if (!StartsObject(t)) Fail(at, std::string(RecordName(t)) + " record where an object was expected");
                ReadObject(t, at);
            } else {
                FillNext();
            }
        }
        if (pos_ != data_.size()) Fail(pos_, std::to_string(data_.size() - pos_) + " bytes after the message end");
        Resolve();
        // The move is needed because graph_ is a member: a plain return would copy the whole
        // graph. The parser is spent afterwards.
        return std::move(graph_);
    }

private:
    // An object whose slots are still being read. The node is held by index because graph_.nodes
    // moves its elements as it grows; next counts the slots already dealt with.
    struct Frame {
        NodeIndex node;
        std::uint32_t next;
    };

    [[noreturn]] void Fail(std::size_t at, const std::string& what) const { throw FormatError(at, what); }

    // Every advance of pos_ is preceded by a check against this value, so pos_ stays at or below
    // the size and the subtraction cannot wrap. Keep that order when adding a read.
    std::size_t left() const { return data_.size() - pos_; }
    void Need(std::size_t n, const char* what) const {
        if (n > left())
            Fail(pos_, std::string("truncated: ") + what + " needs " + std::to_string(n) + " bytes, " +
                           std::to_string(left()) + " left");
    }
    std::uint8_t U8() {
        Need(1, "a record");
        return data_[pos_++];
    }
    // Assembles the bytes low end first whatever the host's byte order: 2C 01 00 00 gives 44 + 256
    // = 300. The shifts are done unsigned and the sign comes only from the final cast.
    std::int32_t I32(const char* what) {
        Need(4, what);
        std::uint32_t v = std::uint32_t(data_[pos_]) | std::uint32_t(data_[pos_ + 1]) << 8 |
                          std::uint32_t(data_[pos_ + 2]) << 16 | std::uint32_t(data_[pos_ + 3]) << 24;
        pos_ += 4;
        return static_cast<std::int32_t>(v);
    }
    // Counts are signed in the stream. After this check the result is at most 2^31 - 1, but it is
    // still only a claim, which callers compare with the bytes left or pay for through Spend.
    std::uint32_t count(const char* what) {
        std::size_t at = pos_;
        std::int32_t n = I32(what);
        if (n < 0) Fail(at, std::string("negative ") + what + " " + std::to_string(n));
        return static_cast<std::uint32_t>(n);
    }
    // Slots for members and elements are paid for from a budget of the stream's size, so a claimed
    // count can never make the model larger than the file could describe.
    void Spend(std::size_t n, std::size_t at) {
        // Compared before subtracting, because budget_ is unsigned and would wrap to a huge
        // allowance.
        if (n > budget_) Fail(at, "count " + std::to_string(n) + " larger than the stream can hold");
        budget_ -= n;
    }
    std::string Str(const char* what) {
        std::size_t at = pos_;
        std::uint32_t len = 0;
        // The length comes in groups of seven bits, lowest first, with the top bit set on all but
        // the last byte. AC 02 is 0x2C + (2 << 7) = 300. A fifth byte that still asks for another
        // is refused.
        for (int shift = 0;; shift += 7) {
            if (shift > 28) Fail(at, std::string("bad length of ") + what);
            std::uint8_t b = U8();
            len |= std::uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (len > std::uint32_t(std::numeric_limits<std::int32_t>::max()))
            Fail(at, std::string("bad length of ") + what);
        Need(len, what);
        if (!ValidUtf8(&data_[pos_], len)) Fail(pos_, std::string(what) + " is not valid UTF-8");
        std::string s(reinterpret_cast<const char*>(&data_[pos_]), len);
        pos_ += len;
        return s;
    }
    PrimitiveType ReadPrimitiveType(const char* what) {
        std::size_t at = pos_;
        auto p = static_cast<PrimitiveType>(U8());
        // A size of zero marks a type that cannot be read here. Refusing it at the declaration
        // means Primitive later gets a type with a real width, and an array length is never
        // multiplied by zero.
        if (PrimitiveSize(p) == 0)
            Fail(at, std::string("unsupported primitive type ") + std::to_string(int(p)) + " in " + what);
        return p;
    }
    // Collects the raw bytes without interpreting them, so integers are not sign-extended: four
    // bytes FF give 0x00000000FFFFFFFF. The loop relies on a size of at most 8, the width of bits.
    Value Primitive(PrimitiveType p) {
        std::size_t n = PrimitiveSize(p);
        Need(n, "a primitive value");
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < n; ++i) bits |= std::uint64_t(data_[pos_ + i]) << (8 * i);
        pos_ += n;
        return Value{Value::Kind::Primitive, p, bits, 0};
    }

    void ReadHeader() {
        if (data_.empty()) Fail(0, "empty stream");
        if (U8() != 0) Fail(0, "not a serialized stream (no header record)");
        rootId_ = I32("the header");
        // Read only to step over it; the value has no influence on the result.
        I32("the header");
        std::size_t at = pos_;
        // The two initialisers run from left to right, so major takes the first four bytes and
        // minor the next four.
        std::int32_t major = I32("the header"), minor = I32("the header");
        if (major != 1 || minor != 0)
            Fail(at, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }

    void ReadLibrary(std::size_t at) {
        std::int32_t id = I32("a library record");
        std::string name = Str("a library name");
        // A library id keeps one meaning for the whole stream. Class types copy the name when they
        // are read, so a second definition would make the result depend on record order.
        if (!libraries_.emplace(id, std::move(name)).second)
            Fail(at, "library id " + std::to_string(id) + " defined twice");
    }

    static bool StartsObject(std::uint8_t t) {
        switch (RecordType(t)) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    // Gives every object its index and enters its id, so that Resolve can find it. Ids are unique
    // over the stream but may be negative, as the ones the writer gives to inline value types are.
    NodeIndex NewNode(Node n, std::int32_t id, std::size_t at) {
        n.id = id;
        n.offset = at;
        // The index is the size before the push, so it must be taken ahead of push_back.
        auto index = static_cast<NodeIndex>(graph_.nodes.size());
        if (!ids_.emplace(id, index).second) Fail(at, "object id " + std::to_string(id) + " defined twice");
        graph_.nodes.push_back(std::move(n));
        return index;
    }

    // Reserves `count` slots for the node's members or elements and schedules them to be read.
    void Open(Node& n, std::uint32_t count, std::size_t at) {
        Spend(count, at);
        // The range starts at the old end of the pool, so this line has to come before the resize.
        // Objects found while filling these slots open ranges further on, which keeps each range
        // contiguous. New slots start as null.
        n.first = static_cast<std::uint32_t>(graph_.values.size());
        n.count = count;
        graph_.values.resize(graph_.values.size() + count);
    }

    // Reads what follows a type byte for the types that carry more: a primitive type, a class
    // name, or a class name with a library id. The other types take no bytes, so calling this for
    // them leaves pos_ alone.
    MemberType MemberTypeInfo(BinaryType b) {
        MemberType m;
        m.binary = b;
        switch (b) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                m.primitive = ReadPrimitiveType("a member type");
                break;
            case BinaryType::SystemClass:
                m.className = Str("a class name");
                break;
            case BinaryType::Class: {
                m.className = Str("a class name");
                std::size_t at = pos_;
                std::int32_t lib = I32("a class type");
                auto it = libraries_.find(lib);
                if (it == libraries_.end()) Fail(at, "unknown library id " + std::to_string(lib));
                m.library = it->second;
                break;
            }
            default:
                break;
        }
        return m;
    }

    // The layout is fixed: class name, member count, all names, then for typed records all type
    // bytes followed by all their extra data, and last the library id for records that have one. A
    // read out of this order would take one field's bytes for another.
    ClassRef ReadClassInfo(RecordType t, std::int32_t id, std::size_t at) {
        auto info = std::make_shared<ClassInfo>();
        std::size_t nameAt = pos_;
        info->name = Str("a class name");
        std::size_t countAt = pos_;
        std::uint32_t n = count("member count");
        // Each member needs at least a one-byte name and, with types, a type byte.
        if (n > left()) Fail(countAt, "member count " + std::to_string(n) + " larger than the stream can hold");
        // Reserving is in proportion to the stream only because n was just compared with the bytes
        // left.
        info->memberNames.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) info->memberNames.push_back(Str("a member name"));
        bool typed = t == RecordType::SystemClassWithMembersAndTypes || t == RecordType::ClassWithMembersAndTypes;
        // Without type information the members keep the default type Object, so FillNext expects a
        // full record for each of them.
        info->memberTypes.resize(n);
        if (typed) {
            Need(n, "member types");
            // The type bytes stand together before the first extra data, hence two loops. With
            // types Primitive, String, Class the stream holds three type bytes, then one primitive
            // type, then a class name and library id.
            for (std::uint32_t i = 0; i < n; ++i) {
                std::uint8_t b = data_[pos_++];
                if (b > std::uint8_t(BinaryType::PrimitiveArray))
                    Fail(pos_ - 1, "bad member type " + std::to_string(b));
                info->memberTypes[i].binary = BinaryType(b);
            }
            for (std::uint32_t i = 0; i < n; ++i) info->memberTypes[i] = MemberTypeInfo(info->memberTypes[i].binary);
        }
        if (t == RecordType::ClassWithMembersAndTypes || t == RecordType::ClassWithMembers) {
            std::size_t libAt = pos_;
            std::int32_t lib = I32("a class record");
            auto it = libraries_.find(lib);
            if (it == libraries_.end()) Fail(libAt, "unknown library id " + std::to_string(lib));
            info->library = it->second;
        }
        // The check uses the name without library parts, so the same generic class matches
        // whatever assemblies the stream names in its arguments. It runs before the caller stores
        // the metadata, so a ClassWithId record can only reuse a layout that has passed it.
        info->plainName = WithoutLibraries(info->name);
        if (!policy_.classes.count(info->plainName)) Fail(nameAt, "class not permitted here: " + info->name);
        (void)at;
        (void)id;
        return info;
    }

    // Reads an object record whose type byte `t` is already consumed; returns its node.
    NodeIndex ReadObject(std::uint8_t t, std::size_t at) {
        Node n;
        std::uint32_t slots = 0;
        switch (RecordType(t)) {
            case RecordType::BinaryObjectString: {
                std::int32_t id = I32("a string record");
                n.kind = Node::Kind::String;
                n.text = Str("a string");
                return NewNode(std::move(n), id, at);
            }
            // Repeats an earlier class layout by the id of the object that introduced it. The
            // ClassInfo is shared between the nodes, so changing it for one would change it for
            // all.
            case RecordType::ClassWithId: {
                std::int32_t id = I32("a class record");
                std::size_t metaAt = pos_;
                std::int32_t meta = I32("a class record");
                auto it = metadata_.find(meta);
                if (it == metadata_.end())
                    Fail(metaAt, "class metadata id " + std::to_string(meta) + " not defined before");
                n.cls = it->second;
                slots = std::uint32_t(n.cls->memberNames.size());
                NodeIndex i = NewNode(std::move(n), id, at);
                return OpenFrame(i, slots, at);
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                std::int32_t id = I32("a class record");
                n.cls = ReadClassInfo(RecordType(t), id, at);
                // Registered before any member is read, so a member object of the same class can
                // already refer to this layout.
                metadata_[id] = n.cls;
                slots = std::uint32_t(n.cls->memberNames.size());
                NodeIndex i = NewNode(std::move(n), id, at);
                return OpenFrame(i, slots, at);
            }
            case RecordType::BinaryArray: {
                std::int32_t id = I32("an array record");
                std::size_t shapeAt = pos_;
                std::uint8_t shape = U8();
                std::int32_t rank = I32("an array record");
                if ((shape != 0 && shape != 1) || rank != 1)
                    Fail(shapeAt,
                         "unsupported array shape " + std::to_string(shape) + " of rank " + std::to_string(rank));
                slots = count("array length");
                std::size_t typeAt = pos_;
                std::uint8_t b = U8();
                if (b > std::uint8_t(BinaryType::PrimitiveArray)) Fail(typeAt, "bad element type " + std::to_string(b));
                n.kind = Node::Kind::Array;
                n.arrayKind = ArrayKind::Binary;
                n.elementType = MemberTypeInfo(BinaryType(b));
                // Primitive elements have no record bytes of their own and are read in one go, so
                // this kind of array never gets a frame.
                if (n.elementType.binary == BinaryType::Primitive) return PrimitiveArray(std::move(n), id, slots, at);
                NodeIndex i = NewNode(std::move(n), id, at);
                return OpenFrame(i, slots, at);
            }
            case RecordType::ArraySinglePrimitive: {
                std::int32_t id = I32("an array record");
                slots = count("array length");
                n.kind = Node::Kind::Array;
                n.arrayKind = ArrayKind::SinglePrimitive;
                n.elementType.binary = BinaryType::Primitive;
                n.elementType.primitive = ReadPrimitiveType("an array");
                return PrimitiveArray(std::move(n), id, slots, at);
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                std::int32_t id = I32("an array record");
                slots = count("array length");
                n.kind = Node::Kind::Array;
                bool strings = RecordType(t) == RecordType::ArraySingleString;
                n.arrayKind = strings ? ArrayKind::SingleString : ArrayKind::SingleObject;
                n.elementType.binary = strings ? BinaryType::String : BinaryType::Object;
                NodeIndex i = NewNode(std::move(n), id, at);
                return OpenFrame(i, slots, at);
            }
            default:
                Fail(at, std::string(RecordName(t)) + " record where an object was expected");
        }
    }

    NodeIndex OpenFrame(NodeIndex i, std::uint32_t slots, std::size_t at) {
        // Open adds only to the value pool, so the reference to the node stays valid during the
        // call. NewNode must have run before.
        Open(graph_.nodes[i], slots, at);
        // An object without slots is complete at once. For any other, the new frame becomes the
        // innermost one and is filled before its owner goes on.
        if (slots) stack_.push_back({i, 0});
        return i;
    }

    NodeIndex PrimitiveArray(Node n, std::int32_t id, std::uint32_t length, std::size_t at) {
        std::size_t size = PrimitiveSize(n.elementType.primitive);
        // Multiplied in 64 bits, as 2^30 values of 4 bytes would wrap to 0 in 32 bits and pass.
        // Checking the total first also stops a false length before any slot is allocated.
        if (std::uint64_t(length) * size > left())
            Fail(pos_, "array of " + std::to_string(length) + " values larger than the stream can hold");
        NodeIndex i = NewNode(std::move(n), id, at);
        Open(graph_.nodes[i], length, at);
        PrimitiveType p = graph_.nodes[i].elementType.primitive;
        for (std::uint32_t k = 0; k < length; ++k) graph_.values[graph_.nodes[i].first + k] = Primitive(p);
        return i;
    }

    const MemberType& SlotType(const Node& n, std::uint32_t k) const {
        return n.kind == Node::Kind::Class ? n.cls->memberTypes[k] : n.elementType;
    }

    // Reads the value of the next open slot of the innermost object.
    void FillNext() {
        Frame& f = stack_.back();
        const Node& owner = graph_.nodes[f.node];
        // All slots are filled, so control goes back to the owner, whose next was already advanced
        // when this object began.
        if (f.next == owner.count) {
            stack_.pop_back();
            return;
        }
        std::uint32_t slot = owner.first + f.next;
        const MemberType& type = SlotType(owner, f.next);
        // A slot declared primitive holds bare bytes with no record type in front, so the declared
        // type alone decides how much is consumed. Only class members get here, because primitive
        // arrays are read whole.
        if (type.binary == BinaryType::Primitive) {
            graph_.values[slot] = Primitive(type.primitive);
            ++f.next;
            return;
        }
        bool inArray = owner.kind == Node::Kind::Array;
        // Counts the current slot too: with 10 elements and next at 4, six are open. A run of 6
        // nulls finishes the array, and a run of 7 is refused.
        std::uint32_t open = owner.count - f.next;
        // Repeats only for library records, which may stand before the value and fill no slot.
        // Every other record leaves the function.
        for (;;) {
            std::size_t at = pos_;
            std::uint8_t t = U8();
            switch (RecordType(t)) {
                case RecordType::BinaryLibrary:
                    ReadLibrary(at);
                    continue;
                case RecordType::ObjectNull:
                    graph_.values[slot] = Value::Null();
                    ++f.next;
                    return;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    std::uint32_t n = RecordType(t) == RecordType::ObjectNullMultiple256 ? U8() : count("null count");
                    if (!inArray) Fail(at, "a run of nulls outside an array");
                    if (n == 0 || n > open)
                        Fail(at,
                             "run of " + std::to_string(n) + " nulls with " + std::to_string(open) + " elements left");
                    f.next += n;  // the slots are null already
                    return;
                }
                case RecordType::MemberReference: {
                    std::int32_t id = I32("a reference");
                    // The id is parked in bits until Resolve replaces it, so this slot's node is
                    // not meaningful before then. Going through uint32_t keeps negative ids
                    // intact: -5 is held as 0xFFFFFFFB and cast back to -5.
                    graph_.values[slot] = Value{Value::Kind::Node, PrimitiveType::None, std::uint32_t(id), 0};
                    references_.push_back({slot, at});
                    ++f.next;
                    return;
                }
                case RecordType::MemberPrimitiveTyped: {
                    PrimitiveType p = ReadPrimitiveType("a boxed value");
                    graph_.values[slot] = Primitive(p);
                    ++f.next;
                    return;
                }
                default: {
                    if (!StartsObject(t))
                        Fail(at, std::string(RecordName(t)) + " record where a member value was expected");
                    ++f.next;  // before readObject, which may grow the stack and move `f`
                    // This call can move both graph_.nodes and graph_.values, so owner and type
                    // must not be used after it. The slot is an index and stays good. The child is
                    // linked here while its own slots are still empty; its frame fills them next.
                    NodeIndex child = ReadObject(t, at);
                    graph_.values[slot] = Value::Of(child);
                    return;
                }
            }
        }
    }

    // Needs the complete ids_ table, so it runs once after the last record. A reference may name
    // an object that encloses it, so the finished graph can contain cycles, and code that walks it
    // must allow for them.
    void Resolve() {
        for (auto [slot, at] : references_) {
            auto id = static_cast<std::int32_t>(graph_.values[slot].bits);
            auto it = ids_.find(id);
            if (it == ids_.end()) Fail(at, "reference to object id " + std::to_string(id) + " that is never defined");
            graph_.values[slot] = Value::Of(it->second);
        }
        auto it = ids_.find(rootId_);
        // Offset 1 is where the root id stands in the header, right after the record type byte.
        if (it == ids_.end()) Fail(1, "root object id " + std::to_string(rootId_) + " is never defined");
        graph_.root = it->second;
    }

    // A view of the caller's bytes, and policy_ a reference to the caller's object; both must
    // outlive the parser.
    std::span<const std::uint8_t> data_;
    const ReadPolicy& policy_;
    std::size_t pos_ = 0;
    std::size_t budget_;
    std::int32_t rootId_ = 0;
    Graph graph_;
    std::vector<Frame> stack_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::int32_t, ClassRef> metadata_;
    std::unordered_map<std::int32_t, NodeIndex> ids_;
    // For each parked reference, the index of its slot in graph_.values and the offset of its
    // record, kept for the error text.
    std::vector<std::pair<std::uint32_t, std::size_t>> references_;
};

}  // namespace

// The graph copies all text out of the stream, so the bytes may be released once this returns. On
// failure the partly built graph is dropped with the parser.
Graph Read(std::span<const std::uint8_t> bytes, const ReadPolicy& policy) { return Parser(bytes, policy).Run(); }

}  // namespace eng::nrbf
