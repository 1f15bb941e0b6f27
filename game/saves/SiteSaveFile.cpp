#include "game/saves/SiteSaveFile.h"

#include <stdexcept>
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

const char* const ResourceTypeClass = "Pellwick.ResourceType";
const char* const ConstructorClass = "Constructor+SaveData";
const char* const HolderClass = "ConstructionDataHolder+SaveData";

Kind resourceType() { return Kind::enumeration(ResourceTypeClass); }

const eng::nrbf::ReadPolicy& policy() {
    static const eng::nrbf::ReadPolicy p = [] {
        eng::nrbf::ReadPolicy r;
        r.classes = {ResourceTypeClass, ConstructorClass, HolderClass};
        BaseAssets::SaveGraph::permitDictionary(r, Kind::string(), Kind::object());
        BaseAssets::SaveGraph::permitDictionary(r, resourceType(), Kind::int32());
        BaseAssets::SaveGraph::permitDictionary(r, resourceType(), Kind::single());
        return r;
    }();
    return p;
}

eng::nrbf::MemberType dictType(const Kind& k, const Kind& v) {
    return {eng::nrbf::BinaryType::SystemClass,
            eng::nrbf::PrimitiveType::None,
            BaseAssets::SaveGraph::dictionaryName(k, v),
            {}};
}

template <class T, class Make>
NV counts(BaseAssets::SaveGraph::Builder& b, const std::optional<OrderedMap<Pellwick::ResourceType, T>>& m,
          const Kind& valueKind, Make make) {
    if (!m) return NV::null();
    std::vector<std::pair<NV, NV>> entries;
    entries.reserve(m->size());
    for (const auto& [k, v] : *m) entries.emplace_back(b.enumeration(ResourceTypeClass, std::int32_t(k)), make(v));
    return b.dictionary(resourceType(), valueKind, entries);
}

}  // namespace

std::vector<std::uint8_t> SiteSaveFile::Encode(const SiteState& state) {
    BaseAssets::SaveGraph::Builder b;
    auto constructorClass =
        b.gameClass(ConstructorClass, {"PlacedResourceCount"}, {dictType(resourceType(), Kind::int32())}, true);
    auto holderClass =
        b.gameClass(HolderClass, {"requiredResourcesDict"}, {dictType(resourceType(), Kind::single())}, true);
    auto component = [&](const ComponentState& c) -> NV {
        if (auto* s = std::get_if<ConstructorSaveData>(&c))
            return NV::of(b.graph.addClass(constructorClass, {counts(b, s->PlacedResourceCount, Kind::int32(),
                                                                     [](std::int32_t x) { return NV::int32(x); })}));
        if (auto* s = std::get_if<ConstructionDataHolderSaveData>(&c))
            return NV::of(b.graph.addClass(holderClass, {counts(b, s->requiredResourcesDict, Kind::single(),
                                                                [](float x) { return NV::single(x); })}));
        return NV::null();
    };
    std::vector<std::pair<NV, NV>> root;
    root.reserve(state.size());
    for (const auto& [key, value] : state) {
        NV v;
        if (auto* i = std::get_if<std::int32_t>(&value)) {
            v = NV::int32(*i);
        } else if (auto* e = std::get_if<EntityState>(&value)) {
            std::vector<std::pair<NV, NV>> entries;
            for (const auto& [type, c] : *e) entries.emplace_back(b.text(type), component(c));
            v = b.dictionary(Kind::string(), Kind::object(), entries);
        }
        root.emplace_back(b.text(key), v);
    }
    b.graph.root = b.dictionary(Kind::string(), Kind::object(), root).node;
    return eng::nrbf::write(b.graph);
}

SiteState SiteSaveFile::Decode(std::span<const std::uint8_t> bytes) {
    eng::nrbf::Graph g = eng::nrbf::read(bytes, policy());
    BaseAssets::SaveGraph::Reader r(g);
    auto duplicate = [](std::size_t where) { throw FormatError(where, "duplicate key in a dictionary"); };
    auto resources = [&](const NV& m, std::size_t at, const Kind& valueKind, auto& out, auto get) {
        if (m.isNull()) return;
        out.emplace();
        r.dictionary(m, resourceType(), valueKind, at, [&](const NV& k, const NV& v, std::size_t o) {
            if (!out->Add(Pellwick::ResourceType(r.enumeration(k, ResourceTypeClass, o)), get(v, o))) duplicate(o);
        });
    };
    auto component = [&](const NV& v, std::size_t at) -> ComponentState {
        if (v.isNull()) return std::monostate{};
        if (v.kind == NV::Kind::Node && g.node(v.node).kind == eng::nrbf::Node::Kind::Class) {
            const auto& n = g.node(v.node);
            std::string name = eng::nrbf::withoutLibraries(n.cls->name);
            if (name == ConstructorClass) {
                ConstructorSaveData s;
                resources(r.member(n, "PlacedResourceCount"), n.offset, Kind::int32(), s.PlacedResourceCount,
                          [&](const NV& x, std::size_t o) { return r.int32(x, o); });
                return s;
            }
            if (name == HolderClass) {
                ConstructionDataHolderSaveData s;
                resources(r.member(n, "requiredResourcesDict"), n.offset, Kind::single(), s.requiredResourcesDict,
                          [&](const NV& x, std::size_t o) { return r.single(x, o); });
                return s;
            }
        }
        throw FormatError(at, "a component state that is neither none nor a saved form");
    };
    SiteState state;
    r.dictionary(NV::of(g.root), Kind::string(), Kind::object(), 0, [&](const NV& k, const NV& v, std::size_t o) {
        const std::string& key = r.text(k, o);
        RootValue value;
        if (v.isPrimitive(eng::nrbf::PrimitiveType::Int32)) {
            value = v.asInt32();
        } else if (!v.isNull()) {
            EntityState entity;
            r.dictionary(v, Kind::string(), Kind::object(), o, [&](const NV& ck, const NV& cv, std::size_t co) {
                if (!entity.Add(r.text(ck, co), component(cv, co))) duplicate(co);
            });
            value = std::move(entity);
        }
        if (!state.Add(key, std::move(value))) duplicate(o);
    });
    return state;
}

bool SiteSaveFile::IsPlainName(std::string_view name) {
    if (name.empty() || name == ".") return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    return name.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path> SiteSaveFile::PathFromSaveFile(const std::filesystem::path& folder,
                                                                    std::string_view saveFile) {
    if (!IsPlainName(saveFile)) return std::nullopt;
    return folder / (std::string(saveFile) + ".sav");
}

namespace {
std::filesystem::path plainPath(const std::filesystem::path& folder, std::string_view saveFile) {
    auto p = SiteSaveFile::PathFromSaveFile(folder, saveFile);
    if (!p) throw std::invalid_argument("not a plain save file name: " + std::string(saveFile));
    return *p;
}
}  // namespace

SiteState SiteSaveFile::Load(const std::filesystem::path& folder, std::string_view saveFile) {
    auto path = plainPath(folder, saveFile);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    return Decode(BaseAssets::ReadWholeFile(path));
}

void SiteSaveFile::Save(const std::filesystem::path& folder, std::string_view saveFile, const SiteState& state) {
    BaseAssets::WriteFileAtomically(plainPath(folder, saveFile), Encode(state));
}

}  // namespace Ardenvale::Saving
