/*
 * Keeps tests that share process-wide state from seeing each other's leftovers. TestRoot makes one
 * temporary folder per process, and FrameTest::SetUp empties or replaces the state there and in
 * the statics before each test. Tests then build objects from JSON, act on them, and read the
 * results back from the log or from a call file of their own.
 */
#pragma once
// A world for the frame's tests: a fresh engine, the hub's static state reset, a private data
// folder and assets folder, and the publisher's call log at hand.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/PublisherSdk.h"
#include "game/frame/BA.h"
#include "game/frame/Defines.h"
#include "game/frame/HapticDevice.h"
#include "game/saves/SaveFile.h"

namespace gametest {

// The folder is made on the first call only, and later calls just return it. The process id keeps
// test programs running side by side apart, and remove_all clears what an earlier process with the
// same id left behind.
inline const std::filesystem::path& TestRoot() {
    static const std::filesystem::path root = [] {
        auto p = std::filesystem::temp_directory_path() / ("ll_game_tests_" + std::to_string(::getpid()));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p / "data");
        std::filesystem::create_directories(p / "assets");
        eng::DataFolder::Set(p / "data");
        return p;
    }();
    return root;
}

// Replaces earlier content and creates the folders on the way. The stream is a temporary, so the
// file is closed when the statement ends and can be read at once.
inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A file that does not exist reads as an empty string, so SdkCalls is simply empty before anything
// is written.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        // Must come before savePath is asked for below, because the first call sets the data
        // folder.
        TestRoot();
        eng::Assets::SetRoot(TestRoot() / "assets");
        eng::Assets::ClearCache();
        std::filesystem::remove(BaseAssets::Defines::savePath());
        for (const auto& kept : BaseAssets::SaveFile::DamagedFiles(TestRoot() / "data")) std::filesystem::remove(kept);
        BaseAssets::BA::progressNotice.clear();
        BaseAssets::BA::progressNoticeGood = false;
        using BaseAssets::BA;
        BA::gameStatus = BA::GameStatus::Load;
        // Listeners of an earlier test could refer to objects that went away with its engine.
        for (auto* list : {&BA::onStart, &BA::onPlay, &BA::onEnd, &BA::onWin, &BA::onLose, &BA::onReload})
            list->Clear();
        BA::SaveData = BaseAssets::SaveData{};
        BA::Settings = std::make_shared<BaseAssets::SettingsData>();
        BA::Settings->debugs = true;
        BaseAssets::HapticDevice::Reset();
        // The counter runs across tests, giving sdk_1.jsonl, sdk_2.jsonl and so on, so no test
        // reads another's calls.
        sdkLog = TestRoot() / ("sdk_" + std::to_string(++counter_) + ".jsonl");
        eng::PublisherSdk::Instance().SetLogFile(sdkLog);
        // Cleared last, so that messages caused by the resetting itself are not counted.
        eng::Log::Clear();
    }

    bool Logged(const std::string& text) const {
        for (const auto& e : eng::Log::Entries())
            if (e.text == text) return true;
        return false;
    }
    int CountLogged(const std::string& text) const {
        int n = 0;
        for (const auto& e : eng::Log::Entries()) n += e.text == text;
        return n;
    }
    // The publisher calls so far ("NotifyLevelCompleted" ...), one per line.
    std::string SdkCalls() const { return ReadFile(sdkLog); }

    eng::Object* Build(const std::string& json) {
        return engine.AddRoot(engine.activeScene(), eng::BuildObject(nlohmann::json::parse(json), "test"));
    }

    eng::Engine engine;
    std::filesystem::path sdkLog;

private:
    static inline int counter_ = 0;
};

}  // namespace gametest
