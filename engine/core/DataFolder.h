#pragma once
// The persistent data folder: --data-dir, else $XDG_DATA_HOME/lumberlane, else
// ~/.local/share/lumberlane. Created on first use.
#include <filesystem>

namespace eng {

class DataFolder {
public:
    static void Set(std::filesystem::path dir);
    // Creates the folder if needed; throws std::runtime_error naming it when that fails.
    static const std::filesystem::path& Path();
    static std::filesystem::path Default();
};

}  // namespace eng
