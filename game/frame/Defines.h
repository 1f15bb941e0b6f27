#pragma once
// Where the progress record lives.
#include <filesystem>

namespace BaseAssets {

class Defines {
public:
    // The persistent data folder followed by "/save.data", fixed at first use.
    static const std::filesystem::path& savePath();
    // The folder that holds it.
    static std::filesystem::path saveFolder();
};

}  // namespace BaseAssets
