/*
 * Maps asset names to files under one assets folder and loads templates and reflected assets from
 * them. Assets::Load looks in the cache first; on a miss the name is joined to Root(), and
 * LoadTemplate or LoadReflected reads the file and throws ContentError on bad content. The root
 * path and the cache are shared by the whole process, and the root is searched for on first use
 * unless SetRoot came earlier.
 */
#include "engine/core/Assets.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#ifndef LL_ASSETS_DIR
#define LL_ASSETS_DIR "assets"
#endif

namespace eng {
namespace {
std::filesystem::path& RootSlot() {
    static std::filesystem::path root;
    return root;
}

// When the link cannot be read, the error code overload gives an empty path, and RootFor then
// skips the search beside the executable.
std::filesystem::path FindRoot() {
    std::error_code ec;
    return Assets::RootFor(std::filesystem::read_symlink("/proc/self/exe", ec));
}
}  // namespace

std::filesystem::path Assets::RootFor(const std::filesystem::path& exe) {
    if (const char* env = std::getenv("LUMBERLANE_ASSETS"); env && *env) return env;
    // Beside or above the executable (build/bin/lumberlane -> ../../assets), for a moved build tree.
    std::error_code ec;
    std::filesystem::path passedOver;
    if (!exe.empty()) {
        // For /x/build/bin/game this tries /x/build/bin, /x/build and /x, and stops before the
        // file system root. The nearest folder with a build.json wins.
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (std::filesystem::exists(dir / "assets" / "build.json", ec)) return dir / "assets";
            if (passedOver.empty() && std::filesystem::is_directory(dir / "assets", ec)) passedOver = dir / "assets";
        }
    }
    // An assets folder passed over for want of a build.json is named, so that a moved build with
    // a broken assets folder does not silently play other content.
    if (!passedOver.empty())
        Log::Warning(passedOver.string() + " has no build.json, so it is not used; using the assets folder " +
                     std::string(LL_ASSETS_DIR) + " (set LUMBERLANE_ASSETS to choose one)");
    return LL_ASSETS_DIR;
}

// Defined here, where Object is a complete type, because root_ is a unique_ptr to a class the
// header only declares.
Template::Template() = default;
Template::~Template() = default;

const std::filesystem::path& Assets::Root() {
    auto& r = RootSlot();
    if (r.empty()) r = FindRoot();
    return r;
}

// Cache keys hold the type and the name but not the folder, so without the clearing Load would go
// on returning assets from the old root.
void Assets::SetRoot(std::filesystem::path root) {
    RootSlot() = std::move(root);
    ClearCache();
}

AssetPath Assets::Resolve(std::string_view name, std::string_view extension) {
    // Joined as text: "Level 1.5" becomes "Level 1.5.json", where replace_extension would drop the
    // ".5".
    return {std::string(name), Root() / (std::string(name) + std::string(extension))};
}

bool Assets::Exists(std::string_view name, std::string_view extension) {
    std::error_code ec;
    return std::filesystem::exists(Resolve(name, extension).file, ec);
}

std::unordered_map<std::string, std::shared_ptr<Asset>>& Assets::Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Asset>> cache;
    return cache;
}

void Assets::ClearCache() { Cache().clear(); }

std::shared_ptr<Template> Assets::LoadTemplate(std::string_view name) {
    const AssetPath p = Resolve(name);
    const std::string shown = "assets/" + p.name + ".json";
    // The templates being read now, outermost first: one that includes itself, directly or through
    // others, would be read forever.
    thread_local std::vector<std::string> reading;
    // The cache cannot stop a cycle, since Load stores a template only after it is read. If A
    // includes B and B includes A, reading is [A, B] when A comes again, and the message says A
    // includes B includes A.
    const auto cycle = std::find(reading.begin(), reading.end(), shown);
    if (cycle != reading.end()) {
        std::string files;
        for (auto it = cycle; it != reading.end(); ++it) files += *it + " includes ";
        throw ContentError(shown, "",
                           "a template that does not include itself (" + files + shown +
                               "); remove one of these template references");
    }
    if (reading.size() >= ContentLimits::kTemplateDepth)
        throw ContentError(shown, "",
                           "templates nested at most " + std::to_string(ContentLimits::kTemplateDepth) +
                               " deep (" + reading.front() + " holds " + std::to_string(reading.size()) +
                               " templates inside each other)");
    reading.push_back(shown);
    // Pops on a throw too; a name left behind would make the next load of that template on this
    // thread look like a cycle.
    struct Pop {
        ~Pop() { reading.pop_back(); }
    } pop;
    auto t = std::make_shared<Template>();
    t->root_ = LoadTemplateFile(p.file, shown);
    return t;
}

std::shared_ptr<Asset> Assets::LoadReflected(std::string_view name, std::type_index expected) {
    const AssetPath p = Resolve(name);
    const std::string shown = "assets/" + p.name + ".json";
    json doc = ReadJsonFile(p.file, shown);
    const ClassInfo* want = Reflection::Find(expected);
    const std::string wantName = want ? want->name : "an asset";
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        throw ContentError(shown, "", "an asset {\"type\": \"" + wantName + "\", \"fields\": {...}}");
    const ClassInfo* info = Reflection::Find(doc["type"].get<std::string>());
    // The file may name a class derived from the wanted one.
    if (!info || info->kind != ClassKind::Asset || !info->createAsset || (want && !info->IsA(*want)))
        throw ContentError(shown, "type", "the asset type \"" + wantName + "\"");
    auto asset = info->createAsset();
    if (doc.contains("fields")) {
        ReadContext cx;
        cx.file = shown;
        cx.place = "fields";
        ReadStruct(*info, doc["fields"], info->fromAsset(asset.get()), cx);
    }
    return asset;
}

LL_REFLECT_NAMED(Asset, "Asset") {}

}  // namespace eng
