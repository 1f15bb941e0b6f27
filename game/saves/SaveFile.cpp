#include "game/saves/SaveFile.h"

#include <cerrno>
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

const char* const SaveDataClass = "BaseAssets.SaveData";
const char* const ValueTypeClass = "Value+Type";
const char* const ValueDataClass = "Value+Data";

Kind valueType() { return Kind::enumeration(ValueTypeClass); }
Kind valueData() { return Kind::gameClass(ValueDataClass); }

const eng::nrbf::ReadPolicy& policy() {
    static const eng::nrbf::ReadPolicy p = [] {
        eng::nrbf::ReadPolicy r;
        r.classes = {SaveDataClass, ValueTypeClass, ValueDataClass};
        SaveGraph::permitDictionary(r, Kind::string(), Kind::int32());
        SaveGraph::permitDictionary(r, valueType(), valueData());
        SaveGraph::permitDictionary(r, Kind::int32(), Kind::int32());
        SaveGraph::permitDictionary(r, Kind::int32(), Kind::boolean());
        return r;
    }();
    return p;
}

}  // namespace

std::vector<std::uint8_t> SaveFile::Encode(const SaveData& s) {
    SaveGraph::Builder b;
    using Entries = std::vector<std::pair<NV, NV>>;
    Entries upgrades, values, sequential, built;
    for (const auto& [k, v] : s.upgradeData) upgrades.emplace_back(b.text(k), NV::int32(v));
    auto dataClass = b.gameClass(ValueDataClass, {"type", "current", "earned", "spend"},
                                 {valueType().memberType(), Kind::single().memberType(), Kind::single().memberType(),
                                  Kind::single().memberType()},
                                 false);
    for (const auto& [k, d] : s.gameValues) {
        NV data =
            NV::of(b.graph.addClass(dataClass, {b.enumeration(ValueTypeClass, std::int32_t(d.type)),
                                                NV::single(d.current), NV::single(d.earned), NV::single(d.spend)}));
        values.emplace_back(b.enumeration(ValueTypeClass, std::int32_t(k)), data);
    }
    for (const auto& [k, v] : s.houseBuildDataSequential) sequential.emplace_back(NV::int32(k), NV::int32(v));
    for (const auto& [k, v] : s.houseBuildData) built.emplace_back(NV::int32(k), NV::boolean(v));

    // Members in declaration order; their dictionaries are built first so the root is the last node.
    std::vector<NV> members{NV::int32(s.level),
                            NV::boolean(s.sounds),
                            NV::boolean(s.haptics),
                            b.dictionary(Kind::string(), Kind::int32(), upgrades),
                            b.dictionary(valueType(), valueData(), values),
                            NV::int32(s.houseIndex),
                            NV::int32(s.houseRepeatCounter),
                            NV::int32(s.houseSceneIndex),
                            b.dictionary(Kind::int32(), Kind::int32(), sequential),
                            b.dictionary(Kind::int32(), Kind::boolean(), built),
                            NV::boolean(s.firstLoopCompleted)};
    auto dictType = [](const Kind& k, const Kind& v) {
        return eng::nrbf::MemberType{
            eng::nrbf::BinaryType::SystemClass, eng::nrbf::PrimitiveType::None, SaveGraph::dictionaryName(k, v), {}};
    };
    auto i32 = Kind::int32().memberType(), flag = Kind::boolean().memberType();
    auto root =
        b.gameClass(SaveDataClass,
                    {"level", "sounds", "haptics", "upgradeData", "gameValues", "houseIndex", "houseRepeatCounter",
                     "houseSceneIndex", "houseBuildDataSequential", "houseBuildData", "firstLoopCompleted"},
                    {i32, flag, flag, dictType(Kind::string(), Kind::int32()), dictType(valueType(), valueData()), i32,
                     i32, i32, dictType(Kind::int32(), Kind::int32()), dictType(Kind::int32(), Kind::boolean()), flag},
                    false);
    b.graph.root = b.graph.addClass(root, members);
    return eng::nrbf::write(b.graph);
}

SaveData SaveFile::Decode(std::span<const std::uint8_t> bytes) {
    eng::nrbf::Graph g = eng::nrbf::read(bytes, policy());
    SaveGraph::Reader r(g);
    const auto& root = r.classNode(NV::of(g.root), SaveDataClass, 0);
    std::size_t at = root.offset;
    SaveData s;
    s.level = r.int32(r.member(root, "level"), at);
    s.sounds = r.boolean(r.member(root, "sounds"), at);
    s.haptics = r.boolean(r.member(root, "haptics"), at);
    s.houseIndex = r.int32(r.member(root, "houseIndex"), at);
    s.houseRepeatCounter = r.int32(r.member(root, "houseRepeatCounter"), at);
    s.houseSceneIndex = r.int32(r.member(root, "houseSceneIndex"), at);
    s.firstLoopCompleted = r.boolean(r.member(root, "firstLoopCompleted"), at);
    auto duplicate = [](std::size_t where) { throw FormatError(where, "duplicate key in a dictionary"); };
    // A map written as null reads as empty, as the game would treat a missing map.
    auto map = [&](const char* name, const Kind& k, const Kind& v, auto&& each) {
        const NV& m = r.member(root, name);
        if (!m.isNull()) r.dictionary(m, k, v, at, each);
    };
    map("upgradeData", Kind::string(), Kind::int32(), [&](const NV& k, const NV& v, std::size_t o) {
        if (!s.upgradeData.Add(r.text(k, o), r.int32(v, o))) duplicate(o);
    });
    map("gameValues", valueType(), valueData(), [&](const NV& k, const NV& v, std::size_t o) {
        auto key = Value::Type(r.enumeration(k, ValueTypeClass, o));
        if (v.isNull()) throw FormatError(o, "gameValues holds no data for a kind");
        const auto& d = r.classNode(v, ValueDataClass, o);
        Value::Data data{Value::Type(r.enumeration(r.member(d, "type"), ValueTypeClass, d.offset)),
                         r.single(r.member(d, "current"), d.offset), r.single(r.member(d, "earned"), d.offset),
                         r.single(r.member(d, "spend"), d.offset)};
        if (!s.gameValues.Add(key, data)) duplicate(o);
    });
    map("houseBuildDataSequential", Kind::int32(), Kind::int32(), [&](const NV& k, const NV& v, std::size_t o) {
        if (!s.houseBuildDataSequential.Add(r.int32(k, o), r.int32(v, o))) duplicate(o);
    });
    map("houseBuildData", Kind::int32(), Kind::boolean(), [&](const NV& k, const NV& v, std::size_t o) {
        if (!s.houseBuildData.Add(r.int32(k, o), r.boolean(v, o))) duplicate(o);
    });
    return s;
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::system_error(errno, std::generic_category(), "cannot read " + path.string());
    return bytes;
}

SaveFile::LoadResult SaveFile::Load(const std::filesystem::path& folder) {
    LoadResult result;
    std::filesystem::path path = folder / FileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return result;
    try {
        result.data = Decode(ReadWholeFile(path));
        result.status = LoadStatus::Loaded;
    } catch (const std::exception& e) {
        result.status = LoadStatus::Damaged;
        result.error = e.what();
        std::filesystem::rename(path, folder / DamagedFileName, ec);
        if (ec) result.error += " (could not keep it aside: " + ec.message() + ")";
    }
    return result;
}

void SaveFile::Save(const std::filesystem::path& folder, const SaveData& data) {
    WriteFileAtomically(folder / FileName, Encode(data));
}

}  // namespace BaseAssets
