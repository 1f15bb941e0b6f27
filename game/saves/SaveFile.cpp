/*
 * Converts the progress record to and from an nrbf object graph, and loads and saves it in a data
 * folder. Encode turns the maps into dictionary nodes and hangs them under one root class node;
 * Decode reads the bytes under a policy of permitted types and fetches the members by name. Load
 * clears stray temporaries, decodes the file, and moves one it cannot read aside so that the next
 * save does not overwrite it. Class and member names appear in both directions and have to change
 * together.
 */
#include "game/saves/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "game/saves/AtomicFile.h"
#include "game/saves/SaveGraph.h"

using eng::nrbf::FormatError;
using NV = eng::nrbf::Value;

namespace BaseAssets {
namespace {

using SaveGraph::Kind;

// These names are part of the file format: Encode writes them and Decode asks for the same ones,
// so a changed name no longer matches the saves already on disk.
const char* const SaveDataClass = "BaseAssets.SaveData";
const char* const ValueTypeClass = "Value+Type";
const char* const ValueDataClass = "Value+Data";

Kind ValueType() { return Kind::Enumeration(ValueTypeClass); }
Kind ValueData() { return Kind::GameClass(ValueDataClass); }

// Built once, on first use, and shared by later reads. It lists the three classes and the four
// dictionary types that Encode writes; a map with another pair of key and value types needs its
// own entry here before Decode can read it.
const eng::nrbf::ReadPolicy& Policy() {
    static const eng::nrbf::ReadPolicy p = [] {
        eng::nrbf::ReadPolicy r;
        r.classes = {SaveDataClass, ValueTypeClass, ValueDataClass};
        SaveGraph::PermitDictionary(r, Kind::String(), Kind::Int32());
        SaveGraph::PermitDictionary(r, ValueType(), ValueData());
        SaveGraph::PermitDictionary(r, Kind::Int32(), Kind::Int32());
        SaveGraph::PermitDictionary(r, Kind::Int32(), Kind::Boolean());
        return r;
    }();
    return p;
}

}  // namespace

std::vector<std::uint8_t> SaveFile::Encode(const SaveData& s) {
    SaveGraph::Builder b;
    using Entries = std::vector<std::pair<NV, NV>>;
    Entries upgrades, values, sequential, built;
    // The maps are walked in insertion order, so entries keep that order in the file and come back
    // in it through Add.
    for (const auto& [k, v] : s.upgradeData) upgrades.emplace_back(b.Text(k), NV::Int32(v));
    // One class description serves the data node of each entry. The names, the types and the
    // values passed to AddClass below are matched by position, so a new field goes at the same
    // place in each list.
    auto dataClass = b.GameClass(ValueDataClass, {"type", "current", "earned", "spend"},
                                 {ValueType().ToMemberType(), Kind::Single().ToMemberType(),
                                  Kind::Single().ToMemberType(), Kind::Single().ToMemberType()},
                                 false);
    // The key and the data's own type are written separately and Decode does not compare them, so
    // an entry where they differ comes back just as it was.
    for (const auto& [k, d] : s.gameValues) {
        NV data =
            NV::Of(b.graph.AddClass(dataClass, {b.Enumeration(ValueTypeClass, std::int32_t(d.type)),
                                                NV::Single(d.current), NV::Single(d.earned), NV::Single(d.spend)}));
        values.emplace_back(b.Enumeration(ValueTypeClass, std::int32_t(k)), data);
    }
    for (const auto& [k, v] : s.houseBuildDataSequential) sequential.emplace_back(NV::Int32(k), NV::Int32(v));
    for (const auto& [k, v] : s.houseBuildData) built.emplace_back(NV::Int32(k), NV::Boolean(v));

    // Members in declaration order; their dictionaries are built first so the root is the last node.
    std::vector<NV> members{NV::Int32(s.level),
                            NV::Boolean(s.sounds),
                            NV::Boolean(s.haptics),
                            b.Dictionary(Kind::String(), Kind::Int32(), upgrades),
                            b.Dictionary(ValueType(), ValueData(), values),
                            NV::Int32(s.houseIndex),
                            NV::Int32(s.houseRepeatCounter),
                            NV::Int32(s.houseSceneIndex),
                            b.Dictionary(Kind::Int32(), Kind::Int32(), sequential),
                            b.Dictionary(Kind::Int32(), Kind::Boolean(), built),
                            NV::Boolean(s.firstLoopCompleted)};
    // Gives the declared type of a dictionary member. The kinds passed here must be those passed
    // to b.Dictionary for the same member, or the declaration and the node disagree.
    auto dictType = [](const Kind& k, const Kind& v) {
        return eng::nrbf::MemberType{
            eng::nrbf::BinaryType::SystemClass, eng::nrbf::PrimitiveType::None, SaveGraph::DictionaryName(k, v), {}};
    };
    auto i32 = Kind::Int32().ToMemberType(), flag = Kind::Boolean().ToMemberType();
    // Names, types and members are three parallel lists of eleven: gameValues is fifth in each,
    // with its dictionary type fifth below and its dictionary fifth above. A new member has to be
    // inserted at the same position in them and read by name in Decode.
    auto root =
        b.GameClass(SaveDataClass,
                    {"level", "sounds", "haptics", "upgradeData", "gameValues", "houseIndex", "houseRepeatCounter",
                     "houseSceneIndex", "houseBuildDataSequential", "houseBuildData", "firstLoopCompleted"},
                    {i32, flag, flag, dictType(Kind::String(), Kind::Int32()), dictType(ValueType(), ValueData()), i32,
                     i32, i32, dictType(Kind::Int32(), Kind::Int32()), dictType(Kind::Int32(), Kind::Boolean()), flag},
                    false);
    b.graph.root = b.graph.AddClass(root, members);
    return eng::nrbf::Write(b.graph);
}

// Fills a local record and returns it only at the end, so a throw part way hands the caller no
// half-read progress.
SaveData SaveFile::Decode(std::span<const std::uint8_t> bytes) {
    eng::nrbf::Graph g = eng::nrbf::Read(bytes, Policy());
    SaveGraph::Reader r(g);
    const auto& root = r.ClassNode(NV::Of(g.root), SaveDataClass, 0);
    // The root's members are read with the root's offset as their position, while dictionary
    // entries bring their own.
    std::size_t at = root.offset;
    SaveData s;
    s.level = r.Int32(r.Member(root, "level"), at);
    s.sounds = r.Boolean(r.Member(root, "sounds"), at);
    s.haptics = r.Boolean(r.Member(root, "haptics"), at);
    s.houseIndex = r.Int32(r.Member(root, "houseIndex"), at);
    s.houseRepeatCounter = r.Int32(r.Member(root, "houseRepeatCounter"), at);
    s.houseSceneIndex = r.Int32(r.Member(root, "houseSceneIndex"), at);
    s.firstLoopCompleted = r.Boolean(r.Member(root, "firstLoopCompleted"), at);
    // Add refuses a key that is already present and keeps the first value. Throwing then rejects
    // the whole file instead of quietly dropping the second entry.
    auto duplicate = [](std::size_t where) { throw FormatError(where, "duplicate key in a dictionary"); };
    // A map written as null reads as empty, as the game would treat a missing map.
    auto map = [&](const char* name, const Kind& k, const Kind& v, auto&& each) {
        const NV& m = r.Member(root, name);
        if (!m.IsNull()) r.Dictionary(m, k, v, at, each);
    };
    map("upgradeData", Kind::String(), Kind::Int32(), [&](const NV& k, const NV& v, std::size_t o) {
        if (!s.upgradeData.Add(r.Text(k, o), r.Int32(v, o))) duplicate(o);
    });
    map("gameValues", ValueType(), ValueData(), [&](const NV& k, const NV& v, std::size_t o) {
        auto key = Value::Type(r.Enumeration(k, ValueTypeClass, o));
        // Unlike a null map, a null entry is refused: the record stores its data by value and has
        // no way to say that there is none.
        if (v.IsNull()) throw FormatError(o, "gameValues holds no data for a kind");
        const auto& d = r.ClassNode(v, ValueDataClass, o);
        // The data node's own offset is passed here, so an error points at that node rather than
        // at the dictionary entry.
        Value::Data data{Value::Type(r.Enumeration(r.Member(d, "type"), ValueTypeClass, d.offset)),
                         r.Single(r.Member(d, "current"), d.offset), r.Single(r.Member(d, "earned"), d.offset),
                         r.Single(r.Member(d, "spend"), d.offset)};
        if (!s.gameValues.Add(key, data)) duplicate(o);
    });
    map("houseBuildDataSequential", Kind::Int32(), Kind::Int32(), [&](const NV& k, const NV& v, std::size_t o) {
        if (!s.houseBuildDataSequential.Add(r.Int32(k, o), r.Int32(v, o))) duplicate(o);
    });
    map("houseBuildData", Kind::Int32(), Kind::Boolean(), [&](const NV& k, const NV& v, std::size_t o) {
        if (!s.houseBuildData.Add(r.Int32(k, o), r.Boolean(v, o))) duplicate(o);
    });
    return s;
}

// Looks under the prefix that Load uses when it moves a file aside.
std::vector<std::filesystem::path> SaveFile::DamagedFiles(const std::filesystem::path& folder) {
    return KeptAsideFiles(folder, DamagedPrefix);
}

SaveFile::LoadResult SaveFile::Load(const std::filesystem::path& folder) {
    LoadResult result;
    std::filesystem::path path = folder / FileName;
    // Done before the test for a save, so the remains of a first write that never finished are
    // cleared as well.
    result.strayRemoved = RemoveStrayTemporaryFiles(path);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return result;  // a link to nothing yet too: the save makes it
    try {
        // The data is assigned only after both reading and decoding succeed; on failure it keeps
        // its default value.
        result.data = Decode(ReadWholeFile(path));
        result.status = LoadStatus::Loaded;
    } catch (const std::exception& e) {
        // Catching std::exception covers a file that cannot be read as well as one with bad
        // contents, and both are reported as Damaged.
        result.status = LoadStatus::Damaged;
        result.error = e.what();
        // The link is moved aside, not what it points to: a device or a FIFO stays where it is.
        const KeptAside kept = KeepAside(path, DamagedPrefix, DamagedKept);
        // The file is still in its place then. An empty keptAs tells the caller so, and the error
        // carries both reasons.
        if (kept.keptAs.empty()) {
            result.error += " (could not keep it aside: " + kept.error + ")";
            return result;
        }
        result.keptAs = kept.keptAs;
    }
    return result;
}

void SaveFile::Save(const std::filesystem::path& folder, const SaveData& data) {
    // Encoding finishes before the write begins, so an exception from it leaves the old save
    // untouched.
    WriteFileAtomically(folder / FileName, Encode(data));
}

}  // namespace BaseAssets
