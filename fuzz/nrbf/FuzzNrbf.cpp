// The save-file readers on arbitrary bytes: they must refuse with a FormatError or succeed, and what
// they accept must be written and read back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/nrbf/Format.h"
#include "game/saves/SaveFile.h"
#include "game/saves/SiteSaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    try {
        auto once = BaseAssets::SaveFile::Encode(BaseAssets::SaveFile::Decode(bytes));
        if (BaseAssets::SaveFile::Encode(BaseAssets::SaveFile::Decode(once)) != once) std::abort();
    } catch (const eng::nrbf::FormatError&) {}
    try {
        auto once = Ardenvale::Saving::SiteSaveFile::Encode(Ardenvale::Saving::SiteSaveFile::Decode(bytes));
        if (Ardenvale::Saving::SiteSaveFile::Encode(Ardenvale::Saving::SiteSaveFile::Decode(once)) != once)
            std::abort();
    } catch (const eng::nrbf::FormatError&) {}
    return 0;
}
