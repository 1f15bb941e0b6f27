// The game executable: parses the command line and runs the app loop.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Platform.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/saves/FolderLock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace {

// Two games on one data folder would each overwrite the other's progress: the second one stops.
// The exit status then; otherwise the lock is held in `lock` for the whole run.
std::optional<int> LockDataFolder(std::unique_ptr<BaseAssets::FolderLock>& lock) {
    try {
        lock = std::make_unique<BaseAssets::FolderLock>(eng::DataFolder::Path());
    } catch (const std::exception& e) {
        // No folder: the game still runs, and tells the player that it cannot save.
        std::cerr << "lumberlane: " << e.what() << "\n";
    }
    if (lock && lock->status() == BaseAssets::FolderLock::Status::InUse) {
        std::cerr << "lumberlane: the data folder " << eng::DataFolder::Path().string() << " is in use by another game"
                  << (lock->holder().empty() ? std::string() : " (" + lock->holder() + ")")
                  << "; close that game first, or give this one its own folder with --data-dir\n";
        return 1;
    }
    if (lock && lock->status() == BaseAssets::FolderLock::Status::Unavailable)
        std::cerr << "lumberlane: cannot lock " << lock->file().string() << ": " << lock->error() << "\n";
    return std::nullopt;
}

#ifdef __EMSCRIPTEN__
// The page: the browser drives the frames. The data folder lives in the browser's storage
// (IndexedDB); the run starts once it has been read back (storage.js calls ll_storage_ready).
struct Page {
    eng::AppOptions options;
    std::unique_ptr<BaseAssets::FolderLock> lock;
    std::unique_ptr<eng::AppSession> session;
    bool ready = false, over = false;
};
Page& ThePage() {
    static Page page;
    return page;
}

void Stop(int status) {
    Page& page = ThePage();
    page.over = true;
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, status);
}

void PageFrame() {
    Page& page = ThePage();
    if (!page.ready || page.over) return;
    if (!page.session) {
        if (const auto status = LockDataFolder(page.lock)) return Stop(*status);
        page.session = std::make_unique<eng::AppSession>(page.options);
        std::optional<int> early;
        const int failed = eng::GuardedStatus([&] {
            early = page.session->Start();
            return 0;
        });
        if (failed || early) return Stop(failed ? failed : *early);
        return;
    }
    bool more = true;
    const int failed = eng::GuardedStatus([&] {
        more = page.session->Step();
        return 0;
    });
    if (failed) return Stop(failed);
    if (!more) Stop(eng::GuardedStatus([&] { return page.session->Finish(); }));
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
void UseWebFileExchange();  // web/WebFileExchange.cpp: downloads and the browser's file picker

extern "C" EMSCRIPTEN_KEEPALIVE void ll_storage_ready() { ThePage().ready = true; }
#endif

int main(int argc, char** argv) {
    eng::Platform::SetDriverFactory(
        [](const eng::DriverOptions& options) { return std::make_unique<AutoPlayer>(options); });
    std::vector<std::string> args(argv + 1, argv + argc);
    const eng::ParseResult parsed = eng::ParseCommandLine(args);
    if (!parsed.ok) {
        std::cerr << "lumberlane: " << parsed.error << "\n";
        return 2;
    }
    const eng::AppOptions& o = parsed.options;
    if (o.help || o.version) return eng::RunApp(o);
    if (o.dataDir) eng::DataFolder::Set(*o.dataDir);
#ifdef __EMSCRIPTEN__
    ThePage().options = o;
    UseWebFileExchange();
    const std::string folder = (o.dataDir ? *o.dataDir : eng::DataFolder::Default()).string();
    EM_ASM({ Module.openDataFolder(UTF8ToString($0)); }, folder.c_str());
    // Never returns: the browser calls PageFrame once per animation frame from here on.
    emscripten_set_main_loop(PageFrame, 0, 1);
    return 0;
#else
    std::unique_ptr<BaseAssets::FolderLock> lock;
    if (const auto status = LockDataFolder(lock)) return *status;
    return eng::RunApp(o);
#endif
}
