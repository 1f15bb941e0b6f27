// A process killed at any moment of a save loop never leaves a save.data that fails to load.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "game/saves/SaveFile.h"

namespace fs = std::filesystem;

TEST(SaveKill, KilledSaveLoopAlwaysLeavesALoadableFile) {
    // The process id keeps test runs going on at the same time out of each other's directory. The
    // directory lasts for all rounds, so each new loop starts on what the last kill left behind.
    fs::path dir = fs::temp_directory_path() / ("ll_nrbf_kill_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The seed repeats the delays, but where in a save the kill lands still depends on scheduling.
    std::mt19937 random(12345);
    int loaded = 0;
    std::int32_t lastLevel = -1;
    for (int round = 0; round < 30; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child turns into the save loop at once. If that fails, _exit leaves without running
        // the exit handlers copied from the parent.
        if (child == 0) {
            ::execl(LL_SAVE_LOOP, LL_SAVE_LOOP, dir.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 40000)(random)));
        ::kill(child, SIGKILL);
        // Waiting reaps the child and makes sure it is gone before the file is read.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop ended by itself, status " << status;
        auto r = BaseAssets::SaveFile::Load(dir);
        // Other statuses are allowed, since a kill may come before the first save.
        ASSERT_NE(r.status, BaseAssets::SaveFile::LoadStatus::Damaged) << "round " << round << ": " << r.error;
        if (r.status == BaseAssets::SaveFile::LoadStatus::Loaded) {
            ++loaded;
            // The record's size is tied to its level, so parts of two different saves would not
            // match: level 301 must come with 1 entry.
            EXPECT_EQ(std::int32_t(r.data.upgradeData.size()), r.data.level % 300);
            // A kill never brings back an older record than the one already there.
            EXPECT_GE(r.data.level, lastLevel) << "round " << round;
            lastLevel = r.data.level;
        }
    }
    EXPECT_GT(loaded, 20) << "the loop should have saved at least once in most rounds";
    EXPECT_GT(lastLevel, 0);
    fs::remove_all(dir);
}
