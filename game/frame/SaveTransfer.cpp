#include "game/frame/SaveTransfer.h"

#include <exception>

#include "engine/core/FileExchange.h"
#include "engine/core/Log.h"
#include "game/frame/BA.h"
#include "game/frame/Defines.h"
#include "game/frame/PanelManager.h"
#include "game/frame/ProgressNotice.h"
#include "game/saves/AtomicFile.h"
#include "game/saves/SaveFile.h"

namespace BaseAssets {
namespace {

void Tell(const std::string& notice, bool failed) {
    if (failed)
        eng::Log::Error(notice);
    else
        eng::Log::Info(notice);
    BA::progressNotice = notice;
    BA::progressNoticeGood = !failed;
}

// An import that was taken reloads the scene: the notice waits for the new one.
void TellAfterReload(const std::string& notice) {
    eng::Log::Info(notice);
    ProgressNotice::TellInNextScene(notice, true);
}

}  // namespace

bool SaveTransfer::Export() {
    // The record as it is now, so that the copy holds what the player sees.
    if (!BA::Save()) {
        Tell("Your progress could not be exported: it could not be saved first.", true);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadWholeFile(Defines::savePath());
    } catch (const std::exception& e) {
        Tell("Your progress could not be exported (" + BA::FailureReason(e) + ").", true);
        return false;
    }
    const eng::FileExchange::Offered offered = eng::FileExchange::Current().Offer(ExportName, bytes);
    if (!offered.ok) {
        Tell("Your progress could not be exported (" + offered.error + ").", true);
        return false;
    }
    Tell("Your progress was exported to " + offered.where + ".", false);
    return true;
}

void SaveTransfer::Import() {
    eng::FileExchange::Current().Request(ImportName, MaxSaveFileBytes, [](eng::FileExchange::Received r) {
        if (!r.ok) {
            Tell("Nothing was imported: " + r.error + "; your progress is kept.", true);
            return;
        }
        if (Accept(r.bytes, r.from)) PanelManager::ReloadForLevelSystem();
    });
}

bool SaveTransfer::Accept(std::span<const std::uint8_t> bytes, const std::string& from) {
    // The same reading as save.data's at start: a file that does not decode is refused whole.
    try {
        (void)SaveFile::Decode(bytes);
    } catch (const std::exception& e) {
        Tell("The file " + from + " is not a save of this game (" + e.what() +
                 "). Nothing was imported; your progress is kept.",
             true);
        return false;
    }
    try {
        WriteFileAtomically(Defines::savePath(), bytes);
    } catch (const std::exception& e) {
        Tell("The save in " + from + " could not be imported (" + BA::FailureReason(e) +
                 "); your progress is kept.",
             true);
        return false;
    }
    // Loaded as at start: values out of range are brought into range, each change logged.
    BA::Load();
    TellAfterReload("The save in " + from + " was imported: level " + std::to_string(std::int64_t(BA::Level()) + 1) +
                    ".");
    return true;
}

}  // namespace BaseAssets
