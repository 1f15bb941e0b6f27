/*
 * Writes progress records and site states as JSON text and reads them back with strict checks.
 * Writing appends straight to one string through WriteMap, with small functions for keys and
 * values. Reading has two stages: ParseJson builds an ordered document and refuses repeated key
 * texts, then SaveDataFromJson or SiteStateFromJson turns it into typed values, passing a dotted
 * path along so that a JsonError names the place. The helpers come in pairs, such as EnumName with
 * EnumFromText and FloatText with ToFloat, and a change to one side of a pair needs the same
 * change on the other.
 */
#include "game/saves/SaveJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/math/BitCast.h"
#include "engine/math/ShortestText.h"

namespace savejson {
namespace {

using json = nlohmann::ordered_json;
using Pellwick::ResourceType;

// The position in each table is the enumeration's number, so the order must not change. The two
// tables differ: "Brick" is 5 here and 0 in ResourceTypeNames.
constexpr const char* ValueTypeNames[] = {"Money", "Tree", "Stone", "Glass", "Metal", "Brick"};
constexpr const char* ResourceTypeNames[] = {"Brick", "Paint", "Wood", "Metal", "Glass", "Stone", "Length"};

// A number outside the table is written as its digits, so 9 becomes "9" and is not lost;
// EnumFromText turns it back into 9.
template <std::size_t N>
std::string EnumName(const char* const (&names)[N], std::int32_t v) {
    return v >= 0 && std::size_t(v) < N ? names[v] : std::to_string(v);
}

void Quote(std::string& out, const std::string& s) {
    out += '"';
    // The bytes are taken as unsigned so that those of multi-byte characters, 0x80 and above, do
    // not compare as negative and fall under 0x20. They pass through unchanged.
    for (unsigned char c : s) {
        if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else
            out += char(c);
    }
    out += '"';
}

// Entries appear in the map's own iteration order. `key` returns plain text that is quoted here,
// while `val` appends finished JSON itself, which lets maps nest.
template <class Map, class Key, class Val>
void WriteMap(std::string& out, const Map& m, Key key, Val val) {
    out += '{';
    bool first = true;
    for (const auto& [k, v] : m) {
        if (!first) out += ',';
        first = false;
        Quote(out, key(k));
        out += ':';
        val(out, v);
    }
    out += '}';
}

void Boolean(std::string& out, bool b) { out += b ? "true" : "false"; }
void Integer(std::string& out, std::int32_t v) { out += std::to_string(v); }
void Single(std::string& out, float f) { out += FloatText(f); }

std::string where(const std::string& path) { return path.empty() ? "the document" : path; }

// Accepts only numbers written as integers, so 3.0 is refused.
std::int32_t ToInt(const json& j, const std::string& path) {
    if (!j.is_number_integer()) throw JsonError(where(path) + ": expected an integer");
    auto v = j.get<std::int64_t>();
    // Unsigned numbers are tested first because the conversion to 64-bit signed can wrap:
    // 18446744073709551615 would turn into -1 and pass the range test below.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
        throw JsonError(where(path) + ": out of the 32-bit range");
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw JsonError(where(path) + ": out of the 32-bit range");
    return std::int32_t(v);
}

std::int32_t IntKey(const std::string& s, const std::string& path) {
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text has to be consumed, otherwise "12a" would pass as 12. Different spellings of
    // one number, such as "7" and "07", are both accepted here and then collide as a duplicate in
    // ReadMap.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        throw JsonError(path + ": key \"" + s + "\" is not a 32-bit integer");
    return v;
}

bool ToBool(const json& j, const std::string& path) {
    if (!j.is_boolean()) throw JsonError(where(path) + ": expected true or false");
    return j.get<bool>();
}

// Besides numbers, takes the three quoted words that FloatText writes for values JSON cannot
// express. Any other string fails as not being a number.
float ToFloat(const json& j, const std::string& path) {
    if (j.is_string()) {
        auto s = j.get<std::string>();
        // The standard runtime's own NaN, so that a record written from JSON matches its files.
        if (s == "NaN") return eng::BitCast<float>(0xFFC00000u);
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    if (!j.is_number()) throw JsonError(where(path) + ": expected a number");
    double d = j.get<double>();
    // The small factor leaves room for decimal text that lies just above the exact maximum but
    // still rounds to it. Without it, 3.4028235e38, the usual short form of the largest float,
    // would be refused.
    if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max()) * (1 + 0x1p-25))
        throw JsonError(where(path) + ": out of the 32-bit float range");
    return float(d);
}

// Names are matched exactly, case included, and then a plain 32-bit number is tried. "Tree" and
// "1" therefore both give 1 with ValueTypeNames, and a map that uses both as keys is refused by
// ReadMap.
template <std::size_t N>
std::int32_t EnumFromText(const char* const (&names)[N], const std::string& s, const std::string& path) {
    for (std::size_t i = 0; i < N; ++i)
        if (s == names[i]) return std::int32_t(i);
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        throw JsonError(path + ": \"" + s + "\" is not a name of this enumeration");
    return v;
}

template <std::size_t N>
std::int32_t EnumFromJson(const char* const (&names)[N], const json& j, const std::string& path) {
    // Numbers are taken as well as names because ToJson writes a Value.Data type without a name as
    // a bare number.
    if (j.is_number_integer()) return ToInt(j, path);
    if (!j.is_string()) throw JsonError(path + ": expected an enumeration name");
    return EnumFromText(names, j.get<std::string>(), path);
}

// Hands back the same reference it was given, so the check can stand directly inside a loop header
// or call.
const json& Object(const json& j, const std::string& path) {
    if (!j.is_object()) throw JsonError(where(path) + ": expected an object");
    return j;
}

template <class Map, class Key, class Val>
void ReadMap(const json& j, const std::string& path, Map& out, Key key, Val val) {
    for (const auto& [k, v] : Object(j, path).items()) {
        // At the top level the path is empty and the key stands alone; below it the parts are
        // joined, as in "gameValues.Tree".
        std::string p = path.empty() ? k : path + "." + k;
        // LinearBuilder has already refused equal key texts in parsed input. This catches texts
        // that differ but convert to the same key, such as "Metal" and its number.
        if (!out.Add(key(k, p), val(v, p))) throw JsonError(p + ": duplicate key");
    }
}

template <class T, class Get>
std::optional<OrderedMap<ResourceType, T>> ResourceMap(const json& j, const std::string& path, Get get) {
    // Null means that the map is absent, which differs from {}, an empty map that is present.
    // ToJson keeps the same distinction.
    if (j.is_null()) return std::nullopt;
    OrderedMap<ResourceType, T> m;
    ReadMap(
        j, path, m,
        [](const std::string& k, const std::string& p) { return ResourceType(EnumFromText(ResourceTypeNames, k, p)); },
        get);
    return m;
}

}  // namespace

// The result is a complete JSON value: NaN and the infinities come out with their quotes, so
// callers append it as it is. NaN bits are not preserved, since ToFloat returns one fixed pattern
// for the word.
std::string FloatText(float f) {
    if (std::isnan(f)) return "\"NaN\"";
    if (std::isinf(f)) return f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    if (f == 0 && std::signbit(f)) return "-0.0";  // "-0" would read back as the Integer 0
    return eng::ShortestText(f);
}

// Members are written in a fixed order, and SaveDataFromJson accepts exactly these names. A member
// added here has to be added there too, or the text can no longer be read back.
std::string ToJson(const BaseAssets::SaveData& s) {
    std::string o = "{\"level\":";
    Integer(o, s.level);
    o += ",\"sounds\":";
    Boolean(o, s.sounds);
    o += ",\"haptics\":";
    Boolean(o, s.haptics);
    o += ",\"upgradeData\":";
    WriteMap(
        o, s.upgradeData, [](const std::string& k) { return k; }, Integer);
    o += ",\"gameValues\":";
    WriteMap(
        o, s.gameValues, [](Value::Type k) { return EnumName(ValueTypeNames, std::int32_t(k)); },
        [](std::string& out, const Value::Data& d) {
            out += "{\"type\":";
            // A type with a name is written as text and any other as a bare number, so 1 gives
            // "Tree" and 9 gives 9. The limit 6 is the length of ValueTypeNames and must follow
            // it. Map keys have no such choice, because JSON keys are strings.
            if (std::int32_t(d.type) >= 0 && std::int32_t(d.type) < 6)
                Quote(out, EnumName(ValueTypeNames, std::int32_t(d.type)));
            else
                Integer(out, std::int32_t(d.type));
            out += ",\"current\":" + FloatText(d.current) + ",\"earned\":" + FloatText(d.earned) +
                   ",\"spend\":" + FloatText(d.spend) + "}";
        });
    o += ",\"houseIndex\":";
    Integer(o, s.houseIndex);
    o += ",\"houseRepeatCounter\":";
    Integer(o, s.houseRepeatCounter);
    o += ",\"houseSceneIndex\":";
    Integer(o, s.houseSceneIndex);
    o += ",\"houseBuildDataSequential\":";
    WriteMap(
        o, s.houseBuildDataSequential, [](std::int32_t k) { return std::to_string(k); }, Integer);
    o += ",\"houseBuildData\":";
    WriteMap(
        o, s.houseBuildData, [](std::int32_t k) { return std::to_string(k); }, Boolean);
    o += ",\"firstLoopCompleted\":";
    Boolean(o, s.firstLoopCompleted);
    return o + "}";
}

// Three levels are nested: a root key holds null, a number or an entity, and an entity maps names
// to components. No type tag is written; SiteStateFromJson tells the alternatives apart by their
// shape, so each one has to keep a form that can be recognised.
std::string ToJson(const Ardenvale::Saving::SiteState& state) {
    using namespace Ardenvale::Saving;
    auto resource = [](ResourceType k) { return EnumName(ResourceTypeNames, std::int32_t(k)); };
    std::string o;
    WriteMap(
        o, state, [](const std::string& k) { return k; },
        [&](std::string& out, const RootValue& v) {
            if (auto* i = std::get_if<std::int32_t>(&v)) return Integer(out, *i);
            if (std::holds_alternative<std::monostate>(v)) {
                out += "null";
                return;
            }
            WriteMap(
                out, std::get<EntityState>(v), [](const std::string& k) { return k; },
                [&](std::string& o2, const ComponentState& c) {
                    if (auto* s = std::get_if<ConstructorSaveData>(&c)) {
                        o2 += "{\"PlacedResourceCount\":";
                        // A component whose map is absent still writes its member with null, so
                        // the member name continues to identify the component type.
                        if (s->PlacedResourceCount)
                            WriteMap(o2, *s->PlacedResourceCount, resource, Integer);
                        else
                            o2 += "null";
                        o2 += "}";
                    } else if (auto* f = std::get_if<TextCounts>(&c)) {
                        WriteMap(
                            o2, *f, [](const std::string& k) { return k; }, Integer);
                    } else if (auto* h = std::get_if<ConstructionDataHolderSaveData>(&c)) {
                        o2 += "{\"requiredResourcesDict\":";
                        if (h->requiredResourcesDict)
                            WriteMap(o2, *h->requiredResourcesDict, resource, Single);
                        else
                            o2 += "null";
                        o2 += "}";
                    } else {
                        // What remains is the empty alternative, which is read back from null as
                        // std::monostate.
                        o2 += "null";
                    }
                });
        });
    return o;
}

namespace {

// Builds the document from the parser's events. The ordered object type checks every new key
// against all the keys before it, which makes a map of n entries cost n * n; here a key goes to
// the end of its object at once and a hash set per open object finds the duplicates.
class LinearBuilder : public nlohmann::json_sax<json> {
public:
    json root;

    // Put never returns a null pointer, so these handlers report true and parsing goes on.
    // Failures leave by exception instead.
    bool null() override { return Put(json(nullptr)); }
    bool boolean(bool v) override { return Put(json(v)); }
    bool number_integer(number_integer_t v) override { return Put(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Put(json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Put(json(v)); }
    bool string(string_t& v) override { return Put(json(std::move(v))); }
    bool binary(binary_t& v) override { return Put(json::binary(std::move(v))); }
    bool start_object(std::size_t) override {
        // Put comes first, so the container is placed in its parent, or becomes the root, before
        // it turns into the innermost open one.
        open_.push_back({Put(json::object()), {}, {}});
        return true;
    }
    bool key(string_t& k) override {
        Open& o = open_.back();
        // The name set belongs to this one object, so the same key may occur again in a nested or
        // neighbouring object. The key is moved only after the check, because the message still
        // needs it.
        if (!o.keys.insert(k).second) throw JsonError(Where(k) + ": the key \"" + k + "\" is given twice");
        o.key = std::move(k);
        return true;
    }
    bool end_object() override {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        open_.push_back({Put(json::array()), {}, {}});
        return true;
    }
    bool end_array() override {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) override {
        // Throwing here, in place of returning false, is what lets ParseJson ignore the result of
        // sax_parse.
        throw JsonError("not JSON at byte " + std::to_string(byte) + ": " + e.what());
    }

private:
    // One container that has not been closed yet. `key` is the latest key read in it and serves
    // both as the name of the next value and as a path part; for arrays `key` and `keys` stay
    // empty.
    struct Open {
        json* value;
        std::string key;
        std::unordered_set<std::string> keys;
    };
    // Adds a value where the parser is and returns it; containers are filled in place, and a
    // container is only added to while it is the innermost open one, so the pointers stay valid.
    json* Put(json v) {
        if (open_.empty()) {
            root = std::move(v);
            return &root;
        }
        json& parent = *open_.back().value;
        if (parent.is_array()) {
            auto& a = parent.get_ref<json::array_t&>();
            a.push_back(std::move(v));
            return &a.back();
        }
        // The ordered object type is derived from a vector of pairs. Going through that base
        // reaches the plain emplace_back, which appends without the search for an equal key; that
        // is sound only because key() has already refused duplicates.
        auto& entries =
            static_cast<std::vector<std::pair<const std::string, json>>&>(parent.get_ref<json::object_t&>());
        entries.emplace_back(open_.back().key, std::move(v));  // the key stays for messages
        return &entries.back().second;
    }
    std::string Where(const std::string& key) const {
        std::string path;
        // The innermost object is left out because the new key is given separately, and arrays add
        // no part. A second "type" in the Tree entry is reported as "gameValues.Tree.type".
        for (std::size_t i = 0; i + 1 < open_.size(); ++i)
            if (open_[i].value->is_object()) path += (path.empty() ? "" : ".") + open_[i].key;
        return path.empty() ? key : path + "." + key;
    }
    std::vector<Open> open_;
};

}  // namespace

json ParseJson(std::istream& in) {
    LinearBuilder builder;
    json::sax_parse(in, &builder);
    // The move has to be spelled out, since returning a member of a local object would copy the
    // whole document.
    return std::move(builder.root);
}

// Only the presence of "level" decides; its value is not checked until SaveDataFromJson.
bool IsProgressRecord(const json& j) { return j.is_object() && j.contains("level"); }

// Members that are missing keep the defaults of SaveData, while an unknown name is an error, so a
// misspelled member cannot silently turn into a default.
BaseAssets::SaveData SaveDataFromJson(const json& j) {
    BaseAssets::SaveData s;
    for (const auto& [k, v] : Object(j, "").items()) {
        if (k == "level")
            s.level = ToInt(v, k);
        else if (k == "sounds")
            s.sounds = ToBool(v, k);
        else if (k == "haptics")
            s.haptics = ToBool(v, k);
        else if (k == "houseIndex")
            s.houseIndex = ToInt(v, k);
        else if (k == "houseRepeatCounter")
            s.houseRepeatCounter = ToInt(v, k);
        else if (k == "houseSceneIndex")
            s.houseSceneIndex = ToInt(v, k);
        else if (k == "firstLoopCompleted")
            s.firstLoopCompleted = ToBool(v, k);
        else if (k == "upgradeData")
            ReadMap(
                v, k, s.upgradeData, [](const std::string& key, const std::string&) { return key; }, ToInt);
        else if (k == "gameValues")
            ReadMap(
                v, k, s.gameValues,
                [](const std::string& key, const std::string& p) {
                    return Value::Type(EnumFromText(ValueTypeNames, key, p));
                },
                [](const json& d, const std::string& p) {
                    // Fields left out keep their defaults here too. The type inside the entry is
                    // not compared with the key it is stored under.
                    Value::Data data;
                    for (const auto& [f, x] : Object(d, p).items()) {
                        std::string q = p + "." + f;
                        if (f == "type")
                            data.type = Value::Type(EnumFromJson(ValueTypeNames, x, q));
                        else if (f == "current")
                            data.current = ToFloat(x, q);
                        else if (f == "earned")
                            data.earned = ToFloat(x, q);
                        else if (f == "spend")
                            data.spend = ToFloat(x, q);
                        else
                            throw JsonError(q + ": not a member of Value.Data");
                    }
                    return data;
                });
        else if (k == "houseBuildDataSequential")
            ReadMap(v, k, s.houseBuildDataSequential, IntKey, ToInt);
        else if (k == "houseBuildData")
            ReadMap(v, k, s.houseBuildData, IntKey, ToBool);
        else
            throw JsonError(k + ": not a member of the progress record");
    }
    return s;
}

Ardenvale::Saving::SiteState SiteStateFromJson(const json& j) {
    using namespace Ardenvale::Saving;
    SiteState state;
    ReadMap(
        j, "", state, [](const std::string& k, const std::string&) { return k; },
        [](const json& v, const std::string& p) -> RootValue {
            // The order of the tests settles the alternative: null, then a whole number, and
            // everything else has to be an object. A value such as 1.5 or a string ends in the
            // "expected an object" error of ReadMap.
            if (v.is_null()) return std::monostate{};
            if (v.is_number_integer()) return ToInt(v, p);
            EntityState e;
            ReadMap(
                v, p, e, [](const std::string& k, const std::string&) { return k; },
                [](const json& c, const std::string& q) -> ComponentState {
                    if (c.is_null()) return std::monostate{};
                    const json& o = Object(c, q);
                    // The two named forms are tested before the general one and need to be the
                    // only member. The contains test also has to precede the lookup, because
                    // operator[] on a constant object requires that the key exists.
                    if (o.size() == 1 && o.contains("PlacedResourceCount"))
                        return ConstructorSaveData{
                            ResourceMap<std::int32_t>(o["PlacedResourceCount"], q + ".PlacedResourceCount", ToInt)};
                    if (o.size() == 1 && o.contains("requiredResourcesDict"))
                        return ConstructionDataHolderSaveData{
                            ResourceMap<float>(o["requiredResourcesDict"], q + ".requiredResourcesDict", ToFloat)};
                    // An object without members leaves this true and becomes an empty TextCounts,
                    // which is also what ToJson writes as {}. Only the kind of number is tested
                    // here; ToInt checks the 32-bit range afterwards.
                    bool numbers = true;
                    for (const auto& [k, x] : o.items()) numbers = numbers && x.is_number_integer();
                    if (numbers) {
                        TextCounts counts;
                        ReadMap(
                            o, q, counts, [](const std::string& k, const std::string&) { return k; }, ToInt);
                        return counts;
                    }
                    throw JsonError(q +
                                    ": expected null, {\"PlacedResourceCount\":...}, {\"requiredResourcesDict\":...} "
                                    "or whole numbers by name ({\"sequence\": 3, ...})");
                });
            return e;
        });
    return state;
}

}  // namespace savejson
