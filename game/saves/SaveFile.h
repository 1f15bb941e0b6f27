#pragma once
// save.data: the progress record as one MS-NRBF stream of the BaseAssets.SaveData graph.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "game/saves/SaveData.h"

namespace BaseAssets {

class SaveFile {
public:
    static constexpr const char* FileName = "save.data";
    // Where an unreadable save.data is kept aside before the defaults are used.
    static constexpr const char* DamagedFileName = "save.data.bad";

    static std::vector<std::uint8_t> Encode(const SaveData& data);
    // Throws eng::nrbf::FormatError (with the byte offset) for a stream that is not such a record.
    static SaveData Decode(std::span<const std::uint8_t> bytes);

    enum class LoadStatus { Loaded, Missing, Damaged };
    struct LoadResult {
        SaveData data;
        LoadStatus status = LoadStatus::Missing;
        std::string error;  // Damaged: why the file could not be read
    };
    // Reads `folder`/save.data. No file gives the defaults; a file that cannot be read is renamed to
    // save.data.bad (replacing an older one) and gives the defaults, so the next save cannot destroy
    // what might still be recovered from it.
    static LoadResult Load(const std::filesystem::path& folder);
    // Writes `folder`/save.data atomically; throws std::system_error when it cannot.
    static void Save(const std::filesystem::path& folder, const SaveData& data);
};

// Reads a whole file; throws std::system_error when it cannot.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

}  // namespace BaseAssets
