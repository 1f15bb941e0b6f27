// The save-file tool as a user runs it: writing a record refuses values out of range.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the save tool as a child process, once for each record in a table, and checks its exit
// status, its error text and whether it left an output file. Record and WithValue build the JSON
// text; the loop writes it into a temporary directory that all cases share, so each pass has to
// clear the last one's output.
std::string Record(const std::string& level, const std::string& upgrade, const std::string& houseIndex,
                   const std::string& sceneIndex, const std::string& sequential) {
    return R"({"level": )" + level + R"(, "sounds": true, "haptics": true, "upgradeData": {"Power": )" + upgrade +
           R"(}, "gameValues": {}, "houseIndex": )" + houseIndex + R"(, "houseRepeatCounter": 0, "houseSceneIndex": )" +
           sceneIndex + R"(, "houseBuildDataSequential": {"1": )" + sequential +
           R"(}, "houseBuildData": {}, "firstLoopCompleted": false})";
}

// Starts from a record whose other values are accepted, so a refusal can only come from the
// amount.
std::string WithValue(const std::string& kind, const std::string& current) {
    std::string r = Record("0", "0", "0", "1", "0");
    // Must match Record's text to the character: if find returned npos, replace would throw
    // std::out_of_range.
    const std::string empty = R"("gameValues": {})";
    r.replace(r.find(empty), empty.size(),
              R"("gameValues": {")" + kind + R"(": {"type": ")" + kind + R"(", "current": )" + current +
                  R"(, "earned": 0, "spend": 0}})");
    return r;
}

TEST(SaveTool, WriteRefusesValuesOutOfRange) {
    const fs::path dir = fs::temp_directory_path() / ("ll_tool_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    // An accepted case leaves message empty, as its error text is not compared. Level 2147483647
    // is the largest 32-bit int, so one more would overflow; 2147483646 still passes.
    struct Case {
        const char* name;
        std::string json;
        int status;
        const char* message;
    } cases[] = {
        {"in range", Record("5", "3", "0", "1", "2"), 0, ""},
        {"largest level", Record("2147483646", "0", "0", "1", "0"), 0, ""},
        {"level that would wrap", Record("2147483647", "0", "0", "1", "0"), 1, "level 2147483647"},
        {"negative level", Record("-1", "0", "0", "1", "0"), 1, "level -1"},
        {"negative upgrade", Record("0", "-5", "0", "1", "0"), 1, "upgradeData[\"Power\"] -5"},
        {"negative house", Record("0", "0", "-2", "1", "0"), 1, "houseIndex -2"},
        {"loading scene", Record("0", "0", "0", "0", "0"), 1, "houseSceneIndex 0"},
        {"negative scene", Record("0", "0", "0", "-1", "0"), 1, "houseSceneIndex -1"},
        {"negative count", Record("0", "0", "0", "1", "-3"), 1, "houseBuildDataSequential[1] -3"},
        // Amounts follow the rule of every other counter.
        {"negative wood", WithValue("Tree", "-5"), 1, "gameValues[1].current -5 is below 0"},
        {"negative money", WithValue("Money", "-1"), 1, "gameValues[0].current -1 is below 0"},
        {"no wood", WithValue("Tree", "0"), 0, ""},
        {"some wood", WithValue("Tree", "12.5"), 0, ""},
    };
    for (const auto& c : cases) {
        const fs::path in = dir / "record.json", out = dir / "save.data", err = dir / "err.txt";
        // Without this, "level that would wrap" would find the file written by "largest level" and
        // look accepted.
        fs::remove(out);
        // The temporary stream closes at the end of the statement, so the record is on disk before
        // the tool starts.
        std::ofstream(in) << c.json;
        const std::string cmd =
            std::string(LL_SAVE_TOOL) + " write '" + in.string() + "' '" + out.string() + "' 2>'" + err.string() + "'";
        // The result is a wait status, not the exit code, hence the WIFEXITED check before
        // WEXITSTATUS.
        const int raw = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << c.name;
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.name;
        std::stringstream message;
        message << std::ifstream(err).rdbuf();
        EXPECT_EQ(fs::exists(out), c.status == 0) << c.name << ": a refused record writes nothing";
        if (c.status != 0) {
            EXPECT_NE(message.str().find(c.message), std::string::npos) << c.name << ": " << message.str();
        }
    }
    fs::remove_all(dir);
}

}  // namespace
