// Saves a changing progress record into FOLDER as fast as it can, until it is killed. It goes on from
// the level of the record it finds, so the levels grow across runs.
#include <string>

#include "game/saves/SaveFile.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    BaseAssets::SaveData s;
    const auto found = BaseAssets::SaveFile::Load(argv[1]);
    const std::int32_t first = found.status == BaseAssets::SaveFile::LoadStatus::Loaded ? found.data.level + 1 : 0;
    for (std::int32_t i = first;; ++i) {
        s.level = i;
        // The size changes from save to save, so a torn write could not pass for a whole file.
        s.upgradeData.Clear();
        for (int k = 0; k < i % 300; ++k) s.upgradeData.Add("upgrade-" + std::to_string(k), k);
        s.gameValues[Value::Type::Money] = {Value::Type::Money, float(i), 0, 0};
        BaseAssets::SaveFile::Save(argv[1], s);
    }
}
