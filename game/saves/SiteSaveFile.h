#pragma once
// Construction site files <saveFile>.sav: one MS-NRBF stream of a text-keyed map of entity states.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/saves/SiteSaveData.h"

namespace Ardenvale::Saving {

class SiteSaveFile {
public:
    static std::vector<std::uint8_t> Encode(const SiteState& state);
    // Throws eng::nrbf::FormatError (with the byte offset) for a stream that is not such a map.
    static SiteState Decode(std::span<const std::uint8_t> bytes);

    // A save file name is used only when it is a plain name: not empty, no path separator, no "..",
    // so that it can never point outside the data folder.
    static bool IsPlainName(std::string_view saveFile);
    // `folder`/`saveFile`.sav, or none when the name is not plain.
    static std::optional<std::filesystem::path> PathFromSaveFile(const std::filesystem::path& folder,
                                                                 std::string_view saveFile);
    // A missing file gives an empty map; throws for a name that is not plain or a file that cannot be read.
    static SiteState Load(const std::filesystem::path& folder, std::string_view saveFile);
    // Writes the file atomically; throws for a name that is not plain or a file that cannot be written.
    static void Save(const std::filesystem::path& folder, std::string_view saveFile, const SiteState& state);
};

}  // namespace Ardenvale::Saving
