#pragma once
// save.data: the progress record as one MS-NRBF stream of the BaseAssets.SaveData graph.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "game/saves/AtomicFile.h"
#include "game/saves/SaveData.h"

namespace BaseAssets {

class SaveFile {
public:
    static constexpr const char* FileName = "save.data";
    // An unreadable save.data is kept aside under this name followed by the time it was found
    // ("save.data.bad-20261224-101502.123"); the ten newest are kept.
    static constexpr const char* DamagedPrefix = "save.data.bad-";
    static constexpr std::size_t DamagedKept = 10;

    static std::vector<std::uint8_t> Encode(const SaveData& data);
    // Throws eng::nrbf::FormatError (with the byte offset) for a stream that is not such a record.
    static SaveData Decode(std::span<const std::uint8_t> bytes);

    enum class LoadStatus { Loaded, Missing, Damaged };
    struct LoadResult {
        SaveData data;
        LoadStatus status = LoadStatus::Missing;
        std::string error;             // Damaged: why the file could not be read
        std::filesystem::path keptAs;  // Damaged: where the file was kept aside (empty if it could not be)
        std::vector<std::filesystem::path> strayRemoved;  // temporary files of cut-off saves removed
    };
    // Reads `folder`/save.data. No file gives the defaults; a file that cannot be read is renamed to
    // a time-stamped save.data.bad-... of its own and gives the defaults, so the next save cannot
    // destroy what might still be recovered from it. Temporary files of saves cut off by a kill are
    // removed first.
    static LoadResult Load(const std::filesystem::path& folder);
    // The kept damaged files in `folder`, oldest first.
    static std::vector<std::filesystem::path> DamagedFiles(const std::filesystem::path& folder);
    // Writes `folder`/save.data atomically; throws std::system_error when it cannot.
    static void Save(const std::filesystem::path& folder, const SaveData& data);
};


}  // namespace BaseAssets
