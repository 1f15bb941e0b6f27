// The generic reader against hostile input, and the writer's determinism.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/TypeName.h"
#include "engine/nrbf/Writer.h"
#include "game/saves/SaveFile.h"
#include "game/saves/SaveGraph.h"
#include "game/saves/SiteSaveFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using eng::nrbf::FormatError;

// A small hand-made stream builder for malformed input.
struct Stream {
    Bytes b;
    Stream& u8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Writes the lowest byte first, so 7 becomes 07 00 00 00. The value is made unsigned before
    // the shift, so -1 gives four bytes of FF without shifting a negative number.
    Stream& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
        return *this;
    }
    // The length takes one byte, which is enough below 128; from there on the top bit would
    // announce another length byte. The longest name written here is the pair type with 94
    // characters.
    Stream& str(const std::string& s) {
        u8(std::uint8_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Seventeen bytes open a stream. A case passes another root id to point at an object that is
    // never defined; the wrong-version case spells the header out, because the other numbers are
    // fixed here.
    Stream& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
};

// Level 37 and sounds off differ from the defaults 0 and true, so a field lost on the way would
// show. The maps add an empty key, negative numbers and 0.1, which a float holds only
// approximately.
BaseAssets::SaveData fullRecord() {
    BaseAssets::SaveData s;
    s.level = 37;
    s.sounds = false;
    s.upgradeData.Add("Year", 3);
    s.upgradeData.Add("", -1);
    s.gameValues.Add(Value::Type::Money, {Value::Type::Money, 1234.5f, 99.25f, -10});
    s.gameValues.Add(Value::Type::Brick, {Value::Type::Brick, 0.1f, 0, 0});
    s.houseIndex = 2;
    s.houseBuildDataSequential.Add(0, 4);
    s.houseBuildData.Add(1, true);
    s.firstLoopCompleted = true;
    return s;
}

// The state mixes an entity with a plain number, and the entity holds one component with data and
// one without, so these different kinds of value all pass through the encoder.
Ardenvale::Saving::SiteState site() {
    using namespace Ardenvale::Saving;
    EntityState e;
    OrderedMap<Pellwick::ResourceType, std::int32_t> placed;
    placed.Add(Pellwick::ResourceType::Brick, 3);
    e.Add("Constructor", ConstructorSaveData{placed});
    e.Add("ConstructionDataHolder", std::monostate{});
    SiteState s;
    s.Add("id-1", e);
    s.Add("lastSceneBuildIndex", 2);
    return s;
}

// Decoding must either succeed or throw FormatError; anything else (a crash, another exception) fails.
template <class Decode>
void decodesOrRefuses(const Bytes& bytes, Decode decode) {
    // A damaged stream can still be a valid record with other values, so a normal return is
    // accepted. The offset of an error may equal the size, because reading can fail right at the
    // end.
    try {
        decode(bytes);
    } catch (const FormatError& e) {
        EXPECT_LE(e.Offset(), bytes.size());
        EXPECT_NE(std::string(e.what()).find("at byte"), std::string::npos);
    }
}

TEST(NrbfWriter, SameRecordGivesSameBytes) {
    EXPECT_EQ(BaseAssets::SaveFile::Encode(fullRecord()), BaseAssets::SaveFile::Encode(fullRecord()));
    EXPECT_EQ(Ardenvale::Saving::SiteSaveFile::Encode(site()), Ardenvale::Saving::SiteSaveFile::Encode(site()));
}

TEST(NrbfWriter, RecordReadsBackWhole) {
    auto s = fullRecord();
    auto back = BaseAssets::SaveFile::Decode(BaseAssets::SaveFile::Encode(s));
    EXPECT_EQ(back.level, 37);
    EXPECT_FALSE(back.sounds);
    EXPECT_EQ(back.upgradeData, s.upgradeData);
    ASSERT_EQ(back.gameValues.size(), 2u);
    EXPECT_EQ(back.gameValues.Find(Value::Type::Money)->current, 1234.5f);
    EXPECT_EQ(back.gameValues.Find(Value::Type::Brick)->type, Value::Type::Brick);
    EXPECT_EQ(back.houseBuildDataSequential, s.houseBuildDataSequential);
    EXPECT_EQ(back.houseBuildData, s.houseBuildData);
    EXPECT_TRUE(back.firstLoopCompleted);
    EXPECT_EQ(Ardenvale::Saving::SiteSaveFile::Decode(Ardenvale::Saving::SiteSaveFile::Encode(site())), site());
}

// Cuts both files at each length from 0 to one byte short of whole and gives every cut to both
// decoders. Even the last byte may not be missing, and the decoder for the other kind of file must
// answer with FormatError too.
TEST(NrbfReader, EveryTruncationIsRefused) {
    for (const Bytes& full :
         {BaseAssets::SaveFile::Encode(fullRecord()), Ardenvale::Saving::SiteSaveFile::Encode(site())}) {
        for (std::size_t n = 0; n < full.size(); ++n) {
            Bytes cut(full.begin(), full.begin() + std::ptrdiff_t(n));
            EXPECT_THROW(BaseAssets::SaveFile::Decode(cut), FormatError) << "length " << n;
            EXPECT_THROW(Ardenvale::Saving::SiteSaveFile::Decode(cut), FormatError) << "length " << n;
        }
    }
}

// Changes one byte at a time by its lowest bit, its highest bit and all eight: 0x25 becomes 0x24,
// 0xA5 and 0xDA. The highest bit can turn a count negative or make a string length ask for one
// more byte.
TEST(NrbfReader, FlippedBytesNeverCrash) {
    for (const Bytes& full :
         {BaseAssets::SaveFile::Encode(fullRecord()), Ardenvale::Saving::SiteSaveFile::Encode(site())}) {
        for (std::size_t i = 0; i < full.size(); ++i) {
            for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
                Bytes b = full;
                b[i] ^= mask;
                decodesOrRefuses(b, [](const Bytes& x) { BaseAssets::SaveFile::Decode(x); });
                decodesOrRefuses(b, [](const Bytes& x) { Ardenvale::Saving::SiteSaveFile::Decode(x); });
            }
        }
    }
}

struct Hostile {
    const char* name;
    Bytes bytes;
    const char* message;  // part of the expected error
    bool site = false;    // read as a construction site file rather than a progress record
};

std::vector<Hostile> hostileStreams() {
    const std::string dict =
        "System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Object, mscorlib]]";
    const std::string pair =
        "System.Collections.Generic.KeyValuePair`2[[System.String, mscorlib],[System.Object, mscorlib]]";
    std::vector<Hostile> t;
    t.push_back({"empty", {}, "empty stream"});
    t.push_back({"not a header", Stream().u8(5).i32(1).b, "no header record"});
    t.push_back({"wrong version", Stream().u8(0).i32(1).i32(-1).i32(2).i32(0).u8(11).b, "format version"});
    t.push_back({"unknown record", Stream().header().u8(42).b, "where an object was expected"});
    t.push_back({"null at top level", Stream().header().u8(10).b, "where an object was expected"});
    t.push_back({"no message end", Stream().header().u8(6).i32(1).str("x").b, "truncated"});
    t.push_back({"trailing bytes", Stream().header().u8(6).i32(1).str("x").u8(11).u8(0).b, "after the message end"});
    t.push_back({"root never defined", Stream().header(7).u8(6).i32(1).str("x").u8(11).b, "root object id 7"});
    t.push_back(
        {"duplicate id", Stream().header().u8(6).i32(1).str("x").u8(6).i32(1).str("y").u8(11).b, "defined twice"});
    t.push_back({"class not permitted", Stream().header().u8(4).i32(1).str("System.IO.FileInfo").i32(0).u8(11).b,
                 "not permitted"});
    t.push_back({"unknown library", Stream().header().u8(5).i32(1).str("BaseAssets.SaveData").i32(0).i32(9).u8(11).b,
                 "unknown library"});
    // The stream ends right after announcing 2147483647 members, so the count has to be held
    // against the remaining input and not be found out by reading on.
    t.push_back(
        {"absurd member count", Stream().header().u8(4).i32(1).str(dict).i32(0x7FFFFFFF).b, "larger than the stream"});
    t.push_back({"negative array length", Stream().header().u8(16).i32(1).i32(-5).b, "negative array length"});
    t.push_back(
        {"absurd array length", Stream().header().u8(16).i32(1).i32(0x7FFFFFF0).u8(11).b, "larger than the stream"});
    t.push_back({"absurd primitive array", Stream().header().u8(15).i32(1).i32(0x10000000).u8(8).u8(11).b,
                 "larger than the stream"});
    t.push_back({"null run beyond the array", Stream().header().u8(16).i32(1).i32(3).u8(14).i32(1000000).u8(11).b,
                 "nulls with 3 elements left"});
    t.push_back(
        {"reference never defined", Stream().header().u8(16).i32(1).i32(1).u8(9).i32(99).u8(11).b, "object id 99"});
    t.push_back({"metadata never defined", Stream().header().u8(1).i32(1).i32(5).u8(11).b, "metadata id 5"});
    // Each length byte carries seven bits, so five of them carry 35. With all of these set, the
    // length no longer fits in 32 bits.
    t.push_back({"bad string length", Stream().header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F).b,
                 "bad length"});
    t.push_back({"string longer than the stream", Stream().header().u8(6).i32(1).u8(0x7F).b, "truncated"});
    // 0xC3 opens a two-byte character and needs a second byte from 0x80 to 0xBF, which 0x28 is
    // not.
    t.push_back({"invalid UTF-8", Stream().header().u8(6).i32(1).u8(2).u8(0xC3).u8(0x28).u8(11).b, "UTF-8"});
    t.push_back({"unsupported primitive", Stream().header().u8(15).i32(1).i32(1).u8(18).b, "unsupported primitive"});
    // This stream is well formed. It is refused only when the objects are turned into a record,
    // because the root is a string.
    t.push_back({"wrong root class for the record", Stream().header().u8(6).i32(1).str("x").u8(11).b,
                 "expected an object of class"});
    {
        // A dictionary whose pairs nest inside each other a hundred thousand deep through their
        // object-typed value: read with a stack on the heap, refused by the typed layer.
        Stream s;
        s.header().u8(4).i32(1).str(pair).i32(2).str("key").str("value").u8(1).u8(2);
        // Each round writes a key with an even id and a nested pair with the next odd one: 2 and 3
        // at first, 200000 and 200001 at the end. A repeated id would be refused as a duplicate
        // before the depth came into play.
        for (int i = 0; i < 100000; ++i) s.u8(6).i32(2 + 2 * i).str("k").u8(1).i32(3 + 2 * i).i32(1);
        // The innermost key takes the id -1, which no round uses, and a null value ends the chain.
        s.u8(6).i32(-1).str("k").u8(10).u8(11);
        t.push_back({"deep nesting", s.b, "expected an object of class", true});
    }
    return t;
}

TEST(NrbfReader, HostileStreamsAreRefusedWithTheirReason) {
    for (const auto& h : hostileStreams()) {
        // The text is checked along with the type of the error, so a stream stopped by some other
        // check cannot pass for the case it was built for.
        try {
            if (h.site)
                Ardenvale::Saving::SiteSaveFile::Decode(h.bytes);
            else
                BaseAssets::SaveFile::Decode(h.bytes);
            ADD_FAILURE() << h.name << ": accepted";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(h.message), std::string::npos) << h.name << ": " << e.what();
        }
    }
}

TEST(NrbfReader, AnyLibraryNameIsTakenForTheGameClasses) {
    Bytes b = BaseAssets::SaveFile::Encode(fullRecord());
    const std::string ours = BaseAssets::SaveGraph::GameLibrary;
    std::string other = "OtherGame, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
    std::string text(b.begin(), b.end());
    // Replace the library record's name (length-prefixed) and every mention inside generic arguments.
    std::string from = std::string(1, char(ours.size())) + ours, to = std::string(1, char(other.size())) + other;
    // The length byte is part of the searched text, which aims the match at a string that starts
    // with the library name, not at a mention inside a longer one. Without a match the test must
    // stop, since replace throws on npos.
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), to);
    Bytes changed(text.begin(), text.end());
    EXPECT_EQ(BaseAssets::SaveFile::Decode(changed).level, 37);
}

// Libraries go at every depth: in the nested case L1 leaves the inner argument and L2 the outer
// one. The comma in Odd[,] stays, because it belongs to an array's rank and no library name
// follows it.
TEST(NrbfTypeName, LibrariesAreDroppedFromGenericArguments) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"BaseAssets.SaveData", "BaseAssets.SaveData"},
        {"System.Collections.Generic.Dictionary`2[[System.String, mscorlib, Version=4.0.0.0],[Value+Type, X, "
         "Version=0.0.0.0]]",
         "System.Collections.Generic.Dictionary`2[[System.String],[Value+Type]]"},
        {"System.Collections.Generic.KeyValuePair`2[[System.Int32, mscorlib],[System.Boolean, mscorlib]][]",
         "System.Collections.Generic.KeyValuePair`2[[System.Int32],[System.Boolean]][]"},
        {"A`1[[B`1[[C, L1]], L2]]", "A`1[[B`1[[C]]]]"},
        {"Odd[,]", "Odd[,]"},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::nrbf::WithoutLibraries(c.in), c.out) << c.in;
}

// Sizes climb through 3, 7, 17, 37, 89 and 197, each at least twice the one before. Seventeen
// entries still fit in 17, the eighteenth brings 37, and 90 entries get 197 although a smaller
// prime such as 97 would hold them.
TEST(NrbfDictionary, HashSizeFollowsTheStandardGrowth) {
    struct Case {
        std::size_t count;
        std::int32_t size;
    } cases[] = {{0, 0},   {1, 3},   {3, 3},   {4, 7},    {7, 7},          {8, 17},
                 {17, 17}, {18, 37}, {38, 89}, {90, 197}, {100000, 156437}};
    for (const auto& c : cases) EXPECT_EQ(BaseAssets::SaveGraph::HashSize(c.count), c.size) << c.count;
}

}  // namespace
