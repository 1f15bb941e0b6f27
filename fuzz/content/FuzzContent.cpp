// The content loader on arbitrary scene documents: a damaged scene is refused with a ContentError
// naming what is wrong, or it loads and runs a few frames; anything else (a crash, a sanitizer report,
// another exception escaping) is a fault.
//
// Each input is written as the scene "Scenes/Fuzz" of a private assets folder whose other entries
// point at the shipped assets, so that templates, materials and settings resolve as in the game.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace fs = std::filesystem;

namespace {

fs::path PrepareAssets() {
    const fs::path shipped = LL_ASSETS_DIR;
    const fs::path root = fs::temp_directory_path() / ("lumberlane-fuzz-assets-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Scenes");
    for (const auto& entry : fs::directory_iterator(shipped)) {
        if (entry.path().filename() == "Scenes") continue;
        fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(shipped / "Scenes"))
        fs::create_symlink(entry.path(), root / "Scenes" / entry.path().filename());
    eng::Assets::SetRoot(root);
    std::atexit([] { fs::remove_all(eng::Assets::Root()); });
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = PrepareAssets();
    {
        std::ofstream out(root / "Scenes" / "Fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    try {
        eng::Engine engine;
        engine.LoadSceneFile("Scenes/Fuzz");
        engine.FlushLoads();
        for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
    } catch (const eng::ContentError&) {
    }
    eng::Assets::ClearCache();
    return 0;
}
