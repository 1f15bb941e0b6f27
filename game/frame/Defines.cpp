/*
 * Builds the save path once, in a function-local static, and derives the folder from that same
 * path.
 */
#include "game/frame/Defines.h"

#include "engine/core/DataFolder.h"
#include "game/saves/SaveFile.h"

namespace BaseAssets {

const std::filesystem::path& Defines::savePath() {
    static const std::filesystem::path path = eng::DataFolder::Path() / SaveFile::FileName;
    return path;
}

std::filesystem::path Defines::saveFolder() { return savePath().parent_path(); }

}  // namespace BaseAssets
