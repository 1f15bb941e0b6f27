// The desktop's file exchange: an offered file is written whole into the folder; a requested one is
// read from it in a later frame, and what cannot be a file the player meant is refused unread.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/FileExchange.h"

using eng::FileExchange;
using eng::FolderFileExchange;
namespace fs = std::filesystem;

namespace {

// The static initialiser runs once per process, so the folder is emptied on the first call only
// and files written by one test stay visible to later ones. The process id in the name keeps
// parallel test runs apart.
fs::path Folder() {
    static const fs::path p = [] {
        auto dir = fs::temp_directory_path() / ("ll_exchange_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    }();
    return p;
}

// The callback writes to a local by reference, so the delivery has to run before this returns. An
// empty result means the callback never ran, which differs from a delivered refusal with ok false.
std::optional<FileExchange::Received> Ask(const std::string& name, std::size_t limit) {
    FolderFileExchange exchange(Folder());
    std::optional<FileExchange::Received> got;
    exchange.Request(name, limit, [&](FileExchange::Received r) { got = std::move(r); });
    EXPECT_FALSE(got) << "never inside the request";
    FileExchange::RunDeliveries();
    return got;
}

}  // namespace

TEST(FileExchange, OffersAFileAndReadsItBack) {
    FolderFileExchange exchange(Folder());
    // Zero, 255, line feed and carriage return would show up any text-mode or C-string handling of
    // the data.
    const std::vector<std::uint8_t> bytes{0, 1, 2, 255, 10, 13};
    const auto offered = exchange.Offer("copy.data", bytes);
    ASSERT_TRUE(offered.ok) << offered.error;
    EXPECT_EQ(offered.where, (Folder() / "copy.data").string());
    // The limit equals the six bytes offered, so a file exactly at the limit must pass.
    const auto got = Ask("copy.data", 6);
    ASSERT_TRUE(got && got->ok) << (got ? got->error : "nothing delivered");
    EXPECT_EQ(got->bytes, bytes);
    EXPECT_EQ(got->from, offered.where);
}

TEST(FileExchange, RefusesWhatIsNoFileOfTheFolder) {
    { std::ofstream(Folder() / "big.data") << std::string(101, 'x'); }
    ::mkfifo((Folder() / "pipe").c_str(), 0600);  // reading it would block for ever
    // With a limit of 100, the 101-byte file is one byte too long.
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"big.data", "more than the 100"},
        {"pipe", "not a regular file"},
        {"absent.data", "there is no file"},
        {"../copy.data", "not a plain file name"},
        {"", "not a plain file name"},
    };
    for (const auto& c : cases) {
        const auto got = Ask(c.name, 100);
        // Refusals must reach the callback too; stopping here also keeps the lines below from
        // dereferencing an empty optional.
        ASSERT_TRUE(got) << c.name;
        EXPECT_FALSE(got->ok) << c.name;
        EXPECT_TRUE(got->bytes.empty()) << c.name;
        EXPECT_NE(got->error.find(c.says), std::string::npos) << c.name << ": " << got->error;
    }
    FolderFileExchange exchange(Folder());
    EXPECT_FALSE(exchange.Offer("sub/x.data", std::vector<std::uint8_t>{1}).ok);
    EXPECT_FALSE(fs::exists(Folder() / "sub"));
}
