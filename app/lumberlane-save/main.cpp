// lumberlane-save: prints a save file as JSON, or writes the save file that a JSON document describes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/nrbf/Format.h"
#include "game/saves/AtomicFile.h"
#include "game/saves/SaveFile.h"
#include "game/saves/SaveJson.h"
#include "game/saves/SaveRanges.h"
#include "game/saves/SiteSaveFile.h"

namespace {

int Usage() {
    std::cerr << "usage: lumberlane-save dump FILE\n"
                 "       lumberlane-save write JSON_FILE OUT_FILE\n";
    return 2;
}

int Dump(const std::string& file) {
    auto bytes = BaseAssets::ReadWholeFile(file);
    // The kinds are told apart by their root; the error of the reading that got further is the useful one.
    try {
        std::cout << savejson::ToJson(BaseAssets::SaveFile::Decode(bytes)) << "\n";
        return 0;
    } catch (const eng::nrbf::FormatError& asRecord) {
        try {
            std::cout << savejson::ToJson(Ardenvale::Saving::SiteSaveFile::Decode(bytes)) << "\n";
            return 0;
        } catch (const eng::nrbf::FormatError& asSite) {
            throw asSite.Offset() > asRecord.Offset() ? asSite : asRecord;
        }
    }
}

int Write(const std::string& jsonFile, const std::string& out) {
    std::ifstream in(jsonFile);
    if (!in) throw std::runtime_error("cannot open " + jsonFile);
    const nlohmann::ordered_json j = savejson::ParseJson(in);
    std::vector<std::uint8_t> bytes;
    if (savejson::IsProgressRecord(j)) {
        BaseAssets::SaveData record = savejson::SaveDataFromJson(j);
        // The game would bring these into range on load; a record written by hand is refused instead,
        // so that what is written is what the game plays.
        BaseAssets::SaveData clamped = record;
        const auto problems = BaseAssets::ClampIntoRange(clamped, 0);
        if (!problems.empty()) {
            for (const auto& p : problems) std::cerr << "lumberlane-save: " << jsonFile << ": " << p << "\n";
            std::cerr << "lumberlane-save: nothing written; bring these values into range and write again\n";
            return 1;
        }
        bytes = BaseAssets::SaveFile::Encode(record);
    } else {
        bytes = Ardenvale::Saving::SiteSaveFile::Encode(savejson::SiteStateFromJson(j));
    }
    BaseAssets::WriteFileAtomically(out, bytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string cmd = argc > 1 ? argv[1] : "";
    try {
        if (cmd == "dump" && argc == 3) return Dump(argv[2]);
        if (cmd == "write" && argc == 4) return Write(argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "lumberlane-save: " << e.what() << "\n";
        return 1;
    }
    return Usage();
}
