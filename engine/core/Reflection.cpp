/*
 * Keeps the process-wide table of reflected classes and enumerations and uses it to read, write
 * and copy objects field by field. Registration stores each class's own members and the type of
 * its base. The first query about a class's members or base merges in what it inherits and caches
 * the result, so registration has to be complete by then. The record functions walk that merged
 * list, get each field's address from its accessor and leave the value to the field's type
 * descriptor.
 */
#include "engine/core/Reflection.h"

#include <map>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ReflectTypes.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {
// byType owns the ClassInfo objects and byName points at them; holding them by unique_ptr keeps
// those addresses fixed when the hash map grows. The transparent comparator lets a string_view be
// looked up without building a string.
struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> byType;
    std::map<std::string, ClassInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, std::shared_ptr<EnumDesc>> enums;
};
// A function-local static is built on first call, so static initialisers in other files can
// register whatever order they run in.
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

// The base is initialised first, so the message copies the strings before the members move them
// out. File "a.json" and place "x/speed" give "a.json: at x/speed: expected ...".
ContentError::ContentError(std::string f, std::string p, std::string e)
    : std::runtime_error(f + (p.empty() ? "" : ": at " + p) + ": expected " + e),
      file(std::move(f)),
      place(std::move(p)),
      expected(std::move(e)) {}

void ReadContext::Fail(const std::string& expected) const { throw ContentError(file, place, expected); }

ClassInfo& Reflection::AddClass(std::type_index type, std::string name) {
    auto& r = Reg();
    auto& slot = r.byType[type];
    if (!slot) slot = std::make_unique<ClassInfo>();
    slot->name = std::move(name);
    slot->type = type;
    r.byName[slot->name] = slot.get();
    return *slot;
}

void Reflection::AddEnum(std::type_index type, std::shared_ptr<EnumDesc> desc) { Reg().enums[type] = std::move(desc); }

const ClassInfo* Reflection::Find(std::type_index type) {
    auto& r = Reg();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second.get();
}

const ClassInfo* Reflection::Find(std::string_view name) {
    auto& r = Reg();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const EnumDesc* Reflection::FindEnum(std::type_index type) {
    auto& r = Reg();
    auto it = r.enums.find(type);
    return it == r.enums.end() ? nullptr : it->second.get();
}

const ClassInfo* Reflection::ClassOf(const Component& c) { return Find(typeid(c)); }
const ClassInfo* Reflection::ClassOf(const Asset& a) { return Find(typeid(a)); }

std::vector<const ClassInfo*> Reflection::All() {
    std::vector<const ClassInfo*> out;
    for (auto& [name, info] : Reg().byName) out.push_back(info);
    return out;
}

int NextTypeSlot() {
    static int next = 0;
    return next++;
}

const ClassInfo* ClassInfo::Base() const {
    Flatten();
    return base_;
}

// Comparing addresses is enough because each type has one ClassInfo. A class counts as its own
// kind.
bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->Base())
        if (c == &other) return true;
    return false;
}

// Runs once per class; members registered after that are not picked up. An unregistered base is
// treated as no base, so its members are absent.
void ClassInfo::Flatten() const {
    if (flat_) return;
    flat_ = true;
    base_ = baseType == typeid(void) ? nullptr : Reflection::Find(baseType);
    if (base_) {
        base_->Flatten();
        // Inherited members reach the base part of this class through toBase.
        auto cast = toBase;
        // The base is already flattened, so each level adds one cast in front of the accessor it
        // inherits.
        for (const auto& f : base_->fields_)
            fields_.push_back({f.name, f.type, [cast, acc = f.access](void* p) { return acc(cast(p)); }});
        for (const auto& m : base_->methods_)
            methods_.push_back(
                {m.name, m.arg, [cast, call = m.call](void* p, const MethodArg& a) { call(cast(p), a); }});
    }
    for (const auto& f : ownFields) {
        // A redeclared name replaces the inherited entry and moves to the end: base [a, b] with
        // own [a] gives [b, a].
        std::erase_if(fields_, [&](const FieldInfo& g) { return g.name == f.name; });
        fields_.push_back(f);
    }
    for (const auto& m : ownMethods) {
        std::erase_if(methods_, [&](const MethodInfo& g) { return g.name == m.name; });
        methods_.push_back(m);
    }
}

const std::vector<FieldInfo>& ClassInfo::Fields() const {
    Flatten();
    return fields_;
}
const std::vector<MethodInfo>& ClassInfo::Methods() const {
    Flatten();
    return methods_;
}
const FieldInfo* ClassInfo::FindField(std::string_view n) const {
    for (const auto& f : Fields())
        if (f.name == n) return &f;
    return nullptr;
}
const MethodInfo* ClassInfo::FindMethod(std::string_view n) const {
    for (const auto& m : Methods())
        if (m.name == n) return &m;
    return nullptr;
}

const std::string* EnumDesc::NameOf(int64_t v) const {
    for (const auto& [n, value] : values)
        if (value == v) return &n;
    return nullptr;
}
// Leaves out untouched when the name is unknown.
bool EnumDesc::ValueOf(std::string_view n, int64_t& out) const {
    for (const auto& [name, value] : values)
        if (name == n) {
            out = value;
            return true;
        }
    return false;
}

// ---- plain records --------------------------------------------------------------------------------

const ClassInfo& RequireStruct(std::type_index type) {
    // A logic_error, not a ContentError: the missing registration is a mistake in code, not in the
    // content being read.
    const ClassInfo* info = Reflection::Find(type);
    if (!info) throw std::logic_error(std::string("a field's type is not reflected: ") + type.name());
    return *info;
}

json WriteStruct(const ClassInfo& info, const void* src, const WriteContext& wx) {
    json out = json::object();
    for (const auto& f : info.Fields()) out[f.name] = f.type()->Write(f.access(const_cast<void*>(src)), wx);
    return out;
}

// Fields the JSON leaves out keep the value dst already had, while an unknown key is an error.
// Fields read before a failure stay written.
void ReadFields(const ClassInfo& info, const json& j, void* dst, ReadContext& cx) {
    if (!j.is_object()) cx.Fail("an object of " + info.name + " fields {\"name\": value, ...}");
    // Each key's place is rebuilt from this saved prefix, so siblings give "x/a" then "x/b", not
    // "x/a/b".
    const std::string place = cx.place;
    for (const auto& [key, value] : j.items()) {
        const FieldInfo* f = info.FindField(key);
        if (!f) {
            std::string names;
            for (const auto& g : info.Fields()) names += (names.empty() ? "" : ", ") + g.name;
            cx.place = place + "/" + key;
            cx.Fail("a field of " + info.name + (names.empty() ? " (it has none)" : " (one of: " + names + ")"));
        }
        cx.place = place + "/" + key;
        // A ContentError from a nested reader is not a json::exception, so it passes through with
        // its own deeper place.
        try {
            f->type()->Read(value, f->access(dst), cx);
        } catch (const json::exception&) {
            // A reader that took a value of the wrong kind on trust: still a content error here.
            cx.Fail("a value of type " + f->type()->name);
        }
    }
    cx.place = place;
}

void ReadStruct(const ClassInfo& info, const json& j, void* dst, ReadContext& cx) { ReadFields(info, j, dst, cx); }

void CopyStruct(const ClassInfo& info, const void* src, void* dst, const CopyContext& cx) {
    for (const auto& f : info.Fields()) f.type()->Copy(f.access(const_cast<void*>(src)), f.access(dst), cx);
}

// The engine's own reflected classes.
LL_REFLECT_NAMED(Component, "Component") {}
// Base stores only the type, so Transform may register before Component.
LL_REFLECT_NAMED(Transform, "Transform") { r.Base<Component>(); }

}  // namespace eng
