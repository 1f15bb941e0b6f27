#pragma once
// Reflection: one table per class lists its fields and the methods that may be called by name.
// That table drives content loading, Instantiate (deep copy with reference remapping), editor-bound
// events, Invoke by name and the dump. Registration happens once, at static initialisation:
//
//   LL_REFLECT(Spinner) {
//       r.Base<eng::Component>();
//       r.Field("speed", &Spinner::speed);
//       r.Method("Spin", &Spinner::Spin);
//   }
//   LL_ENUM(Spinner::Mode, "Spinner.Mode", Off, Slow, Fast)
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Handle.h"

namespace eng {

using json = nlohmann::json;
class Object;
class Component;
class Asset;
class ClassInfo;

// A content error names the file, the place in it and what was expected.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string place, std::string expected);
    const std::string file, place, expected;
};

// What reading a field needs from the loader: where we are (for errors) and how local ids resolve.
struct ReadContext {
    std::string file;
    std::string place;
    std::function<Live*(int64_t id)> resolve;  // null when references cannot appear here
    [[noreturn]] void Fail(const std::string& expected) const;
};

struct WriteContext {};

// Instantiate maps every object and component of the source hierarchy to its copy; a reference to
// anything outside the copied hierarchy is kept as it is.
struct CopyContext {
    bool remapping = false;
    Live* Map(Live* from) const {
        if (!remapping || !from) return from;
        Live* copy = from->copyInProgress();
        return copy ? copy : from;
    }
};

class TypeDesc {
public:
    explicit TypeDesc(std::string name) : name(std::move(name)) {}
    virtual ~TypeDesc() = default;
    virtual void Read(const json& j, void* dst, ReadContext& cx) const = 0;
    virtual json Write(const void* src, const WriteContext& cx) const = 0;
    virtual void Copy(const void* src, void* dst, const CopyContext& cx) const = 0;
    const std::string name;
};

// Per-C++-type serialisation; specialised below and in ReflectTypes.h.
template <class T, class Enable = void>
struct Serializer;

template <class T>
const TypeDesc* TypeOf();

struct FieldInfo {
    std::string name;
    const TypeDesc* (*type)() = nullptr;  // resolved lazily: registration order across files is free
    std::function<void*(void*)> access;   // instance of the owning class -> field address
};

using MethodArg = std::variant<std::monostate, int, float, bool, std::string, Handle<Live>>;
enum class ArgKind { None, Int, Float, Bool, String, Ref };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void*, const MethodArg&)> call;
};

enum class ClassKind { Component, Asset, Struct };

// Which per-frame hooks a component class overrides; only those are scheduled.
struct HookFlags {
    bool update = false, lateUpdate = false, fixedUpdate = false;
    // Which contact messages it handles; the physics module sends only those.
    bool trigger = false, collision = false;
};

class ClassInfo {
public:
    std::string name;
    ClassKind kind = ClassKind::Struct;
    std::type_index type = typeid(void);
    HookFlags hooks;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::shared_ptr<Asset>()> createAsset;
    std::function<void*()> createStruct;  // for struct descs (owned by caller via destroyStruct)
    std::function<void(void*)> destroyStruct;
    void* (*fromComponent)(Component*) = nullptr;  // Component* -> this class's address
    void* (*fromAsset)(Asset*) = nullptr;

    // Own and inherited fields and methods, base first; valid after Finalize().
    const std::vector<FieldInfo>& Fields() const;
    const std::vector<MethodInfo>& Methods() const;
    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    const ClassInfo* Base() const;
    bool IsA(const ClassInfo& other) const;
    // What finds know about this class against a C++ type slot (see TypeSlot): 0 not yet known,
    // 1 an instance of this class is one, -1 it is not.
    int8_t& KnownIsA(int slot) const {
        if (size_t(slot) >= knownIsA_.size()) knownIsA_.resize(size_t(slot) + 1, 0);
        return knownIsA_[size_t(slot)];
    }

    // Registration data.
    std::vector<FieldInfo> ownFields;
    std::vector<MethodInfo> ownMethods;
    std::type_index baseType = typeid(void);
    void* (*toBase)(void*) = nullptr;

private:
    friend class Reflection;
    void Flatten() const;
    mutable bool flat_ = false;
    mutable const ClassInfo* base_ = nullptr;
    mutable std::vector<FieldInfo> fields_;
    mutable std::vector<MethodInfo> methods_;
    mutable std::vector<int8_t> knownIsA_;
};

// A small dense number per C++ type asked for by a find (GetComponent<T> and friends).
int NextTypeSlot();
template <class T>
int TypeSlot() {
    static const int slot = NextTypeSlot();
    return slot;
}

class EnumDesc : public TypeDesc {
public:
    EnumDesc(std::string name, std::vector<std::pair<std::string, int64_t>> values)
        : TypeDesc(std::move(name)), values(std::move(values)) {}
    const std::vector<std::pair<std::string, int64_t>> values;
    const std::string* NameOf(int64_t v) const;
    bool ValueOf(std::string_view name, int64_t& out) const;
    // Storage is done by the typed wrapper below.
    void Read(const json&, void*, ReadContext&) const override {}
    json Write(const void*, const WriteContext&) const override { return nullptr; }
    void Copy(const void*, void*, const CopyContext&) const override {}
};

class Reflection {
public:
    static ClassInfo& AddClass(std::type_index type, std::string name);
    static void AddEnum(std::type_index type, std::shared_ptr<EnumDesc> desc);
    static const ClassInfo* Find(std::type_index type);
    static const ClassInfo* Find(std::string_view name);
    static const EnumDesc* FindEnum(std::type_index type);
    static const ClassInfo* ClassOf(const Component& c);
    static const ClassInfo* ClassOf(const Asset& a);
    static std::vector<const ClassInfo*> All();
};

// The registered name of an enumeration value ("Win" for GameStatus::Win), from its LL_ENUM; a value
// without a name (or an enumeration never registered) reads as its number.
template <class E>
requires std::is_enum_v<E> std::string EnumName(E value) {
    static const EnumDesc* const desc = Reflection::FindEnum(typeid(E));
    if (desc)
        if (const std::string* n = desc->NameOf(int64_t(value))) return *n;
    return std::to_string(int64_t(value));
}

// ---- registration builder ----------------------------------------------------------------------

namespace detail {
template <class T, class M>
struct MemberFn;
template <class C>
struct ArgOf;
template <class A>
constexpr ArgKind KindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_pointer_v<D>)
        return ArgKind::Ref;
    else
        static_assert(sizeof(A) == 0, "a reflected method takes nothing, int, float, bool, string or a pointer");
}
}  // namespace detail

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.baseType = typeid(B);
        info_.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        return *this;
    }

    template <class C, class F>
    ClassBuilder& Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        info_.ownFields.push_back(FieldInfo{std::move(name), &TypeOf<F>, [member](void* obj) -> void* {
                                                return &(static_cast<C*>(static_cast<T*>(obj))->*member);
                                            }});
        return *this;
    }

    template <class C, class R>
    ClassBuilder& Method(std::string name, R (C::*fn)()) {
        info_.ownMethods.push_back(MethodInfo{std::move(name), ArgKind::None,
                                              [fn](void* obj, const MethodArg&) { (static_cast<T*>(obj)->*fn)(); }});
        return *this;
    }

    template <class C, class R, class A>
    ClassBuilder& Method(std::string name, R (C::*fn)(A)) {
        constexpr ArgKind kind = detail::KindOf<A>();
        info_.ownMethods.push_back(MethodInfo{std::move(name), kind, [fn](void* obj, const MethodArg& arg) {
                                                  using D = std::remove_cvref_t<A>;
                                                  T* self = static_cast<T*>(obj);
                                                  if constexpr (kind == ArgKind::Ref) {
                                                      Live* l = std::holds_alternative<Handle<Live>>(arg)
                                                                    ? std::get<Handle<Live>>(arg).get()
                                                                    : nullptr;
                                                      (self->*fn)(dynamic_cast<D>(l));
                                                  } else if (std::holds_alternative<D>(arg)) {
                                                      (self->*fn)(std::get<D>(arg));
                                                  } else {
                                                      (self->*fn)(D{});
                                                  }
                                              }});
        return *this;
    }

private:
    ClassInfo& info_;
};

template <class T>
void FillHooks(ClassInfo& info);  // defined in Component.h for component classes

template <class T>
bool RegisterClass(const char* name, void (*body)(ClassBuilder<T>&)) {
    ClassInfo& info = Reflection::AddClass(typeid(T), name);
    if constexpr (std::is_base_of_v<Component, T>) {
        info.kind = ClassKind::Component;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
        FillHooks<T>(info);
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        info.kind = ClassKind::Asset;
        if constexpr (!std::is_abstract_v<T>)
            info.createAsset = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
        info.fromAsset = [](Asset* a) -> void* { return static_cast<T*>(a); };
    } else {
        info.kind = ClassKind::Struct;
        info.createStruct = []() -> void* { return new T(); };
        info.destroyStruct = [](void* p) { delete static_cast<T*>(p); };
    }
    ClassBuilder<T> builder(info);
    body(builder);
    return true;
}

template <class E>
bool RegisterEnum(const char* name, const char* names, const std::vector<E>& values) {
    std::vector<std::pair<std::string, int64_t>> list;
    std::string_view rest(names);
    for (E v : values) {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == ',')) rest.remove_prefix(1);
        size_t end = rest.find(',');
        std::string_view one = rest.substr(0, end);
        while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
        list.emplace_back(std::string(one), int64_t(v));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    }
    Reflection::AddEnum(typeid(E), std::make_shared<EnumDesc>(name, std::move(list)));
    return true;
}

#define LL_CAT2(a, b) a##b
#define LL_CAT(a, b) LL_CAT2(a, b)
// The generated names take a counter, not the line: two files combined into one translation unit
// (a unity build) may register at the same line.
#define LL_REFLECT_AT(T, NAME, N)                                        \
    static void LL_CAT(ll_reflect_body_, N)(::eng::ClassBuilder<T> & r); \
    [[maybe_unused]] static const bool LL_CAT(ll_reflect_reg_, N) =      \
        ::eng::RegisterClass<T>(NAME, &LL_CAT(ll_reflect_body_, N));     \
    static void LL_CAT(ll_reflect_body_, N)([[maybe_unused]] ::eng::ClassBuilder<T> & r)
#define LL_REFLECT_NAMED(T, NAME) LL_REFLECT_AT(T, NAME, __COUNTER__)
#define LL_REFLECT(T) LL_REFLECT_NAMED(T, #T)
#define LL_ENUM_AT(E, NAME, N, NAMES, ...)                      \
    [[maybe_unused]] static const bool LL_CAT(ll_enum_reg_, N) = \
        ::eng::RegisterEnum<E>(NAME, NAMES, [] {                 \
            using enum E;                                        \
            return std::vector<E>{__VA_ARGS__};                  \
        }());
#define LL_ENUM(E, NAME, ...) LL_ENUM_AT(E, NAME, __COUNTER__, #__VA_ARGS__, __VA_ARGS__)

}  // namespace eng
