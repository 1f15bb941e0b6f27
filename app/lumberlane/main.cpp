// The game executable: parses the command line and runs the app loop.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Platform.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/saves/FolderLock.h"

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
    // Two games on one data folder would each overwrite the other's progress: the second one stops.
    std::unique_ptr<BaseAssets::FolderLock> lock;
    if (o.dataDir) eng::DataFolder::Set(*o.dataDir);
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
    return eng::RunApp(o);
}
