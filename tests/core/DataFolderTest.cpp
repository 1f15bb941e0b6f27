// The persistent data folder: an explicit folder, else XDG_DATA_HOME, else ~/.local/share; made on first use.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/DataFolder.h"

using namespace eng;
namespace fs = std::filesystem;

TEST(DataFolder, ChoosesAndCreatesTheFolder) {
    const fs::path tmp = fs::temp_directory_path() / ("ll_data_" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    ::setenv("XDG_DATA_HOME", (tmp / "xdg").c_str(), 1);
    ::setenv("HOME", (tmp / "home").c_str(), 1);
    EXPECT_EQ(DataFolder::Default(), tmp / "xdg" / "lumberlane");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder::Default(), tmp / "home" / ".local" / "share" / "lumberlane");

    DataFolder::Set(tmp / "explicit" / "deep");
    EXPECT_FALSE(fs::exists(tmp / "explicit"));
    EXPECT_EQ(DataFolder::Path(), tmp / "explicit" / "deep");
    EXPECT_TRUE(fs::is_directory(tmp / "explicit" / "deep"));

    // A folder that cannot be made is reported with its name.
    fs::create_directories(tmp);
    { std::ofstream(tmp / "file") << "x"; }
    DataFolder::Set(tmp / "file" / "sub");
    try {
        DataFolder::Path();
        ADD_FAILURE() << "a folder under a file was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((tmp / "file" / "sub").string()), std::string::npos);
    }
    DataFolder::Set({});
    fs::remove_all(tmp);
}
