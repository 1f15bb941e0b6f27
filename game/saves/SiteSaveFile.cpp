/*
 * Converts a SiteState to and from an NRBF object graph and loads or stores the bytes. Encode
 * builds the graph through a Builder; Decode reads the bytes under a list of permitted types, then
 * walks the root dictionary and picks each component's form from the type it finds. A new
 * component form therefore has to be added to Encode, Policy and Decode together, or files written
 * with it cannot be read back.
 */
#include "game/saves/SiteSaveFile.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/TypeName.h"
#include "engine/nrbf/Writer.h"
#include "game/saves/AtomicFile.h"
#include "game/saves/SaveFile.h"
#include "game/saves/SaveGraph.h"

using BaseAssets::SaveGraph::Kind;
using eng::nrbf::FormatError;
using NV = eng::nrbf::Value;

namespace Ardenvale::Saving {
namespace {

// These names are part of the file format: they are written by Encode, permitted by Policy and
// compared in Decode. Changing one makes existing files unreadable.
const char* const ResourceTypeClass = "Pellwick.ResourceType";
const char* const ConstructorClass = "Constructor+SaveData";
const char* const HolderClass = "ConstructionDataHolder+SaveData";
// Files of earlier versions held the feeder's state as a class of its own; they are still read.
const char* const OldFeederClass = "SiteFeeder+SaveData";

Kind resourceType() { return Kind::Enumeration(ResourceTypeClass); }

// Gives the text key for a kind found in the old feeder form. The table is indexed by the
// enumeration's number, so its order and the bound 7 must change together with it. A number
// outside the table is kept as decimal text: 2 gives "Wood", 9 gives "9".
std::string KindName(Pellwick::ResourceType type) {
    constexpr const char* names[] = {"Brick", "Paint", "Wood", "Metal", "Glass", "Stone", "Length"};
    const auto i = std::int32_t(type);
    return i >= 0 && i < 7 ? names[i] : std::to_string(i);
}

// Built on the first call and shared afterwards. The four dictionaries are, in order, the root and
// entity maps, the numbers by name, the constructor's counts and the holder's amounts.
const eng::nrbf::ReadPolicy& Policy() {
    static const eng::nrbf::ReadPolicy p = [] {
        eng::nrbf::ReadPolicy r;
        r.classes = {ResourceTypeClass, ConstructorClass, HolderClass, OldFeederClass};
        BaseAssets::SaveGraph::PermitDictionary(r, Kind::String(), Kind::Object());
        BaseAssets::SaveGraph::PermitDictionary(r, Kind::String(), Kind::Int32());
        BaseAssets::SaveGraph::PermitDictionary(r, resourceType(), Kind::Int32());
        BaseAssets::SaveGraph::PermitDictionary(r, resourceType(), Kind::Single());
        return r;
    }();
    return p;
}

// Declares a class member that holds a dictionary. The kinds given here must match those Counts
// uses for the same member, or the declared type and the stored object disagree.
eng::nrbf::MemberType DictType(const Kind& k, const Kind& v) {
    return {eng::nrbf::BinaryType::SystemClass,
            eng::nrbf::PrimitiveType::None,
            BaseAssets::SaveGraph::DictionaryName(k, v),
            {}};
}

// An absent map is written as null and an empty one as a dictionary without entries; Decode keeps
// the two apart. `make` wraps each number in the primitive that `valueKind` names.
template <class T, class Make>
NV Counts(BaseAssets::SaveGraph::Builder& b, const std::optional<OrderedMap<Pellwick::ResourceType, T>>& m,
          const Kind& valueKind, Make make) {
    if (!m) return NV::Null();
    std::vector<std::pair<NV, NV>> entries;
    entries.reserve(m->size());
    for (const auto& [k, v] : *m) entries.emplace_back(b.Enumeration(ResourceTypeClass, std::int32_t(k)), make(v));
    return b.Dictionary(resourceType(), valueKind, entries);
}

}  // namespace

std::vector<std::uint8_t> SiteSaveFile::Encode(const SiteState& state) {
    BaseAssets::SaveGraph::Builder b;
    // Both classes are registered once, up front, so that all components of a form share one
    // definition.
    auto constructorClass =
        b.GameClass(ConstructorClass, {"PlacedResourceCount"}, {DictType(resourceType(), Kind::Int32())}, true);
    auto holderClass =
        b.GameClass(HolderClass, {"requiredResourcesDict"}, {DictType(resourceType(), Kind::Single())}, true);
    auto component = [&](const ComponentState& c) -> NV {
        if (auto* s = std::get_if<TextCounts>(&c)) {
            std::vector<std::pair<NV, NV>> entries;
            entries.reserve(s->size());
            for (const auto& [k, v] : *s) entries.emplace_back(b.Text(k), NV::Int32(v));
            return b.Dictionary(Kind::String(), Kind::Int32(), entries);
        }
        if (auto* s = std::get_if<ConstructorSaveData>(&c))
            return NV::Of(b.graph.AddClass(constructorClass, {Counts(b, s->PlacedResourceCount, Kind::Int32(),
                                                                     [](std::int32_t x) { return NV::Int32(x); })}));
        if (auto* s = std::get_if<ConstructionDataHolderSaveData>(&c))
            return NV::Of(b.graph.AddClass(holderClass, {Counts(b, s->requiredResourcesDict, Kind::Single(),
                                                                [](float x) { return NV::Single(x); })}));
        // Reached for a component without a state; Decode turns the null back into std::monostate.
        return NV::Null();
    };
    std::vector<std::pair<NV, NV>> root;
    root.reserve(state.size());
    for (const auto& [key, value] : state) {
        NV v;
        if (auto* i = std::get_if<std::int32_t>(&value)) {
            v = NV::Int32(*i);
        } else if (auto* e = std::get_if<EntityState>(&value)) {
            std::vector<std::pair<NV, NV>> entries;
            for (const auto& [type, c] : *e) entries.emplace_back(b.Text(type), component(c));
            v = b.Dictionary(Kind::String(), Kind::Object(), entries);
        }
        root.emplace_back(b.Text(key), v);
    }
    // The root is set last because its entries need the nodes built above. The graph stores it as
    // a node number, hence `.node`.
    b.graph.root = b.Dictionary(Kind::String(), Kind::Object(), root).node;
    return eng::nrbf::Write(b.graph);
}

SiteState SiteSaveFile::Decode(std::span<const std::uint8_t> bytes) {
    eng::nrbf::Graph g = eng::nrbf::Read(bytes, Policy());
    BaseAssets::SaveGraph::Reader r(g);
    // Add returns false for a key that is already there, and every map filled below treats that as
    // a format error instead of letting one entry win.
    auto duplicate = [](std::size_t where) { throw FormatError(where, "duplicate key in a dictionary"); };
    // Leaves `out` empty for null and creates the map before reading entries, so an empty
    // dictionary yields an empty map and not an absent one.
    auto resources = [&](const NV& m, std::size_t at, const Kind& valueKind, auto& out, auto get) {
        if (m.IsNull()) return;
        out.emplace();
        r.Dictionary(m, resourceType(), valueKind, at, [&](const NV& k, const NV& v, std::size_t o) {
            if (!out->Add(Pellwick::ResourceType(r.Enumeration(k, ResourceTypeClass, o)), get(v, o))) duplicate(o);
        });
    };
    auto component = [&](const NV& v, std::size_t at) -> ComponentState {
        if (v.IsNull()) return std::monostate{};
        if (r.IsDictionary(v, Kind::String(), Kind::Int32())) {
            TextCounts s;
            r.Dictionary(v, Kind::String(), Kind::Int32(), at, [&](const NV& k, const NV& x, std::size_t o) {
                if (!s.Add(r.Text(k, o), r.Int32(x, o))) duplicate(o);
            });
            return s;
        }
        // `v.node` is meaningful only when the value refers to a node, so the kind is tested
        // before the lookup.
        if (v.kind == NV::Kind::Node && g.NodeAt(v.node).kind == eng::nrbf::Node::Kind::Class) {
            const auto& n = g.NodeAt(v.node);
            std::string name = eng::nrbf::WithoutLibraries(n.cls->name);
            if (name == ConstructorClass) {
                ConstructorSaveData s;
                resources(r.Member(n, "PlacedResourceCount"), n.offset, Kind::Int32(), s.PlacedResourceCount,
                          [&](const NV& x, std::size_t o) { return r.Int32(x, o); });
                return s;
            }
            if (name == OldFeederClass) {
                // The charge of such a file began at the save before it.
                TextCounts s;
                const std::int32_t sequence = r.Int32(r.Member(n, "sequence"), n.offset);
                s.Add(FeederState::Sequence, sequence);
                // A stored sequence of 7 gives a record sequence of 6. The smallest number stays
                // as it is, because subtracting from it would overflow.
                s.Add(FeederState::RecordSequence, sequence > INT32_MIN ? sequence - 1 : sequence);
                std::optional<OrderedMap<Pellwick::ResourceType, std::int32_t>> pending;
                resources(r.Member(n, "pendingCharge"), n.offset, Kind::Int32(), pending,
                          [&](const NV& x, std::size_t o) { return r.Int32(x, o); });
                // The pieces share one map with the two counters above. The class's own offset is
                // reported here, as the single entries no longer carry theirs.
                if (pending)
                    for (const auto& [type, count] : *pending)
                        if (!s.Add(KindName(type), count)) duplicate(n.offset);
                return s;
            }
            if (name == HolderClass) {
                ConstructionDataHolderSaveData s;
                resources(r.Member(n, "requiredResourcesDict"), n.offset, Kind::Single(), s.requiredResourcesDict,
                          [&](const NV& x, std::size_t o) { return r.Single(x, o); });
                return s;
            }
        }
        // A class with a permitted but unexpected name falls out of the block above and also ends
        // here.
        throw FormatError(at, "a component state that is neither none, a saved form nor numbers by name");
    };
    SiteState state;
    r.Dictionary(NV::Of(g.root), Kind::String(), Kind::Object(), 0, [&](const NV& k, const NV& v, std::size_t o) {
        const std::string& key = r.Text(k, o);
        RootValue value;
        // The type of the value decides, not its key: an Int32 under any key is kept as a number,
        // null stays std::monostate, and the rest is read as an entity.
        if (v.IsPrimitive(eng::nrbf::PrimitiveType::Int32)) {
            value = v.AsInt32();
        } else if (!v.IsNull()) {
            EntityState entity;
            r.Dictionary(v, Kind::String(), Kind::Object(), o, [&](const NV& ck, const NV& cv, std::size_t co) {
                if (!entity.Add(r.Text(ck, co), component(cv, co))) duplicate(co);
            });
            value = std::move(entity);
        }
        if (!state.Add(key, std::move(value))) duplicate(o);
    });
    return state;
}

bool SiteSaveFile::IsPlainName(std::string_view name) {
    if (name.empty() || name == ".") return false;
    // The length 3 is given because the text contains a NUL, at which a view made from the pointer
    // alone would stop.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    // Two dots are refused anywhere, so "a..b" fails while "site.1" passes.
    return name.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path> SiteSaveFile::PathFromSaveFile(const std::filesystem::path& folder,
                                                                    std::string_view saveFile) {
    if (!IsPlainName(saveFile)) return std::nullopt;
    // The ending is appended as text, so a dot in the name survives: "site.1" becomes
    // "site.1.sav".
    return folder / (std::string(saveFile) + ".sav");
}

namespace {
// Turns a refused name into an exception for Load and Save, before either touches the disk.
std::filesystem::path PlainPath(const std::filesystem::path& folder, std::string_view saveFile) {
    auto p = SiteSaveFile::PathFromSaveFile(folder, saveFile);
    if (!p) throw std::invalid_argument("not a plain save file name: " + std::string(saveFile));
    return *p;
}
}  // namespace

SiteState SiteSaveFile::Load(const std::filesystem::path& folder, std::string_view saveFile) {
    auto path = PlainPath(folder, saveFile);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    return Decode(BaseAssets::ReadWholeFile(path));
}

void SiteSaveFile::Save(const std::filesystem::path& folder, std::string_view saveFile, const SiteState& state) {
    // The path check and the encoding both finish before the write begins, so an exception from
    // either leaves an existing file as it was.
    BaseAssets::WriteFileAtomically(PlainPath(folder, saveFile), Encode(state));
}

}  // namespace Ardenvale::Saving
