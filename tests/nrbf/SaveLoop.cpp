// Saves a changing progress record into FOLDER as fast as it can, until it is killed.
#include <string>

#include "game/frame/SaveFile.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  BaseAssets::SaveData s;
  for (std::int32_t i = 0;; ++i) {
    s.level = i;
    // The size changes from save to save, so a torn write could not pass for a whole file.
    s.upgradeData.Clear();
    for (int k = 0; k < i % 300; ++k) s.upgradeData.Add("upgrade-" + std::to_string(k), k);
    s.gameValues[Value::Type::Money] = {Value::Type::Money, float(i), 0, 0};
    BaseAssets::SaveFile::Save(argv[1], s);
  }
}
