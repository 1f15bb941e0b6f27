/*
 * Resolves the data folder lazily and keeps it, with a flag saying whether it has been created, in
 * process-wide statics. Set only stores a path; the first Path call after it does the disk work,
 * and later calls return the stored path.
 */
#include "engine/core/DataFolder.h"

#include <cstdlib>
#include <stdexcept>

namespace eng {
namespace {
std::filesystem::path& Slot() {
    static std::filesystem::path dir;
    return dir;
}
bool& Created() {
    static bool created = false;
    return created;
}
}  // namespace

void DataFolder::Set(std::filesystem::path dir) {
    Slot() = std::move(dir);
    Created() = false;
}

std::filesystem::path DataFolder::Default() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "lumberlane";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "lumberlane";
}

const std::filesystem::path& DataFolder::Path() {
    auto& dir = Slot();
    if (dir.empty()) dir = Default();
    if (!Created()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        // Throwing here leaves Created() false, so the next call tries again.
        if (ec || !std::filesystem::is_directory(dir))
            throw std::runtime_error("cannot create the data folder " + dir.string() + ": " + ec.message() +
                                     " (choose another with --data-dir)");
        Created() = true;
    }
    return dir;
}

}  // namespace eng
