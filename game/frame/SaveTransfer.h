#pragma once
// Copies of the progress record going out to the player (EXPORT SAVE) and coming back (IMPORT SAVE),
// through the platform's file exchange: on the desktop files in the data folder, in a browser a
// download and the file picker. An export is save.data's bytes as they are, so the save tool reads
// it. An import must read as a save under the same rules as save.data at start before it replaces
// anything; a good one is written as save.data like any save and loaded. Each outcome is told to the
// player in the progress notice.
#include <cstdint>
#include <span>
#include <string>

namespace BaseAssets {

class SaveTransfer {
public:
    static constexpr const char* ExportName = "save-export.data";
    static constexpr const char* ImportName = "save-import.data";

    // Saves the record, then offers save.data to the player. False (and told) when either fails.
    static bool Export();
    // Asks the player for a save; when it arrives it goes through Accept, and a level scene with the
    // imported progress is loaded.
    static void Import();
    // Makes `bytes` the progress when they read as a save: written atomically as save.data, then
    // loaded. False, with save.data and the record untouched, when they do not read or cannot be
    // written. `from` names the file for the player.
    static bool Accept(std::span<const std::uint8_t> bytes, const std::string& from);
};

}  // namespace BaseAssets
