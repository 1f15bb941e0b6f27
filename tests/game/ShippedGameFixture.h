#pragma once
// The shipped game in-process, set up as the executable starts it: the shipped content and its
// build list, a data folder of the test's own (emptied before and removed after), the hub's status,
// lists and record as at program start, and the global random stream seeded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/frame/BA.h"
#include "game/runner/DeltaScript.h"

namespace gametest {

// The shipped scenes in build order (assets/build.json).
inline std::vector<std::string> ShippedBuildList() {
    std::ifstream in(std::filesystem::path(LL_ASSETS_DIR) / "build.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> scenes;
    const nlohmann::json build = nlohmann::json::parse(text.str());
    for (const auto& s : build["scenes"]) scenes.push_back(s.get<std::string>());
    return scenes;
}

template <class Base = ::testing::Test>
class ShippedGameTest : public Base {
protected:
    // Call first in SetUp; `name` names the data folder (the process id is added).
    void StartShippedGame(const std::string& name, int seed) {
        using BaseAssets::BA;
        eng::Log::SetEcho(false);
        eng::Assets::SetRoot(LL_ASSETS_DIR);
        eng::Assets::ClearCache();
        data = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        eng::DataFolder::Set(data);
        BA::gameStatus = BA::GameStatus::Load;
        for (auto* list : {&BA::onStart, &BA::onPlay, &BA::onEnd, &BA::onWin, &BA::onLose, &BA::onReload})
            list->Clear();
        BA::SaveData = BaseAssets::SaveData{};
        DeltaScript::once = false;
        eng::Random::Global().Seed(seed);
    }
    void TearDown() override {
        eng::Log::Clear();
        std::filesystem::remove_all(data);
    }
    std::filesystem::path data;
};

}  // namespace gametest
