#pragma once
// Assets loaded by name ("SettingsData", "Levels/Level 3") from files under the assets folder.
// Reflected asset classes live in "<name>.json" as {"type": "SettingsData", "fields": {...}};
// templates as {"template": {object}}. Other modules add kinds of asset with a static
// LoadAsset(const AssetPath&) on their class (textures, sounds, animator controllers).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Handle.h"
#include "engine/core/ReflectTypes.h"

namespace eng {

class Object;

class Asset : public Live {
public:
    ~Asset() override = default;
    const std::string& assetName() const { return assetName_; }

private:
    friend class Assets;
    std::string assetName_;
};

// A template: a detached object hierarchy that Instantiate copies. Its objects are never active.
class Template final : public Asset {
public:
    Template();
    ~Template() override;
    Object& root() const { return *root_; }
    std::unique_ptr<Object> root_;
};

struct AssetPath {
    std::string name;            // as asked for, e.g. "Levels/Level 3"
    std::filesystem::path file;  // the file it resolved to (may not exist)
};

class Assets {
public:
    // The assets folder: LUMBERLANE_ASSETS, else "assets" beside or above the executable, else the
    // source tree's folder the build was made from.
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    // The folder Root() starts from when none was set: LUMBERLANE_ASSETS, else the first "assets"
    // folder with a build.json beside or above `executable`, else the compiled-in folder (with a
    // warning when an assets folder without build.json was passed over).
    static std::filesystem::path RootFor(const std::filesystem::path& executable);
    static AssetPath Resolve(std::string_view name, std::string_view extension = ".json");
    static bool Exists(std::string_view name, std::string_view extension = ".json");

    // Loads (once) and returns the named asset, or throws ContentError naming the file and the problem.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        const std::string key = std::string(typeid(T).name()) + ":" + std::string(name);
        if (auto it = Cache().find(key); it != Cache().end()) return std::static_pointer_cast<T>(it->second);
        std::shared_ptr<T> loaded;
        if constexpr (requires(const AssetPath& p) { T::LoadAsset(p); }) {
            loaded = T::LoadAsset(Resolve(name, T::kExtension));
        } else if constexpr (std::is_same_v<T, Template>) {
            loaded = LoadTemplate(name);
        } else {
            loaded = std::dynamic_pointer_cast<T>(LoadReflected(name, typeid(T)));
        }
        loaded->assetName_ = std::string(name);
        Cache()[key] = loaded;
        return loaded;
    }
    // Adds an asset made in code under a name (tests, generated content).
    template <class T>
    static void Put(std::string_view name, std::shared_ptr<T> asset) {
        asset->assetName_ = std::string(name);
        Cache()[std::string(typeid(T).name()) + ":" + std::string(name)] = std::move(asset);
    }
    static void ClearCache();

private:
    static std::unordered_map<std::string, std::shared_ptr<Asset>>& Cache();
    static std::shared_ptr<Template> LoadTemplate(std::string_view name);
    static std::shared_ptr<Asset> LoadReflected(std::string_view name, std::type_index expected);
};

// A field that names an asset; in content it is the asset's name, in the dump too.
template <class T>
struct AssetRef {
    std::shared_ptr<T> asset;
    T* operator->() const { return asset.get(); }
    T& operator*() const { return *asset; }
    T* get() const { return asset.get(); }
    explicit operator bool() const { return bool(asset); }
};

template <class T>
struct Serializer<AssetRef<T>> : PlainCopy<AssetRef<T>> {
    static std::string Name() { return "asset"; }
    static void Read(const json& j, AssetRef<T>& v, ReadContext& cx) {
        if (j.is_null()) {
            v.asset.reset();
            return;
        }
        if (!j.is_string()) cx.Fail("an asset name in double quotes, or null");
        try {
            v.asset = Assets::Load<T>(j.get<std::string>());
        } catch (const ContentError& e) {
            cx.Fail(std::string("an asset that loads (") + e.what() + ")");
        }
    }
    static json Write(const AssetRef<T>& v, const WriteContext&) {
        return v.asset ? json(v.asset->assetName()) : json(nullptr);
    }
};

}  // namespace eng
