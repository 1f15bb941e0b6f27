// The command line: every option, and bad values refused with a message that says how to fix them.
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/StartTimes.h"

using namespace eng;

TEST(CommandLine, ReadsEveryOption) {
    auto r = ParseCommandLine({"--headless", "--frames",   "30",     "--fixed-dt", "0.02",  "--seed",
                               "7",          "--data-dir", "d",      "--scene",    "2",     "--window",
                               "540x960",    "--input",    "i.txt",  "--record",   "r.txt", "--screenshot",
                               "s.png",      "--dump",     "d.json", "--debug"});
    // Ends the test on a refused command line, so the optional values below are not read when
    // parsing stopped early.
    ASSERT_TRUE(r.ok) << r.error;
    const AppOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 30);
    EXPECT_FLOAT_EQ(*o.fixedDt, 0.02f);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDir->string(), "d");
    EXPECT_EQ(o.scene, "2");
    // 540x960 is width first, then height.
    EXPECT_EQ(o.windowWidth, 540);
    EXPECT_EQ(o.windowHeight, 960);
    EXPECT_EQ(o.dump->string(), "d.json");
    EXPECT_TRUE(o.debug);
    // Parsed again without the flag, to show that debug is off unless asked for.
    EXPECT_FALSE(ParseCommandLine({"--headless"}).options.debug);
    EXPECT_FALSE(o.autoplay);
}

TEST(CommandLine, ReadsFramesToDumpAndPictureInFrameOrder) {
    // The dumps are given as 90 then 30 and must come out as 30 then 90, so the order of the
    // command line does not decide the order of the list.
    auto r = ParseCommandLine({"--dump-at", "90:b.json", "--dump-at", "30:a:1.json", "--screenshot-at", "5:s.png"});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.options.dumpsAt.size(), 2u);
    EXPECT_EQ(r.options.dumpsAt[0].frame, 30);
    EXPECT_EQ(r.options.dumpsAt[0].file, "a:1.json");  // only the first colon separates
    EXPECT_EQ(r.options.dumpsAt[1].frame, 90);
    ASSERT_EQ(r.options.screenshotsAt.size(), 1u);
    EXPECT_EQ(r.options.screenshotsAt[0].file, "s.png");
}

TEST(CommandLine, ReadsTheAutoplayAndItsLevels) {
    // --levels stands before the --autoplay it depends on, so whether the two go together can be
    // judged only once the whole line is read.
    auto r = ParseCommandLine({"--levels", "12", "--autoplay", "--headless"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(*r.options.levels, 12);
    // Options left out stay empty, which is a different answer from any number or file name given.
    auto plain = ParseCommandLine({"--autoplay"});
    ASSERT_TRUE(plain.ok) << plain.error;
    EXPECT_FALSE(plain.options.levels.has_value());  // plays on until the window closes
    EXPECT_FALSE(plain.options.report.has_value());
    EXPECT_FALSE(plain.options.buyUpgrades);
    auto report = ParseCommandLine({"--autoplay", "--report", "levels.jsonl", "--buy-upgrades"});
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_EQ(report.options.report->string(), "levels.jsonl");
    EXPECT_TRUE(report.options.buyUpgrades);
}

TEST(CommandLine, ReadsTheProfileAndThePace) {
    auto r = ParseCommandLine({"--headless", "--frame-profile", "--pace", "60", "--start-times"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.frameProfile);
    EXPECT_TRUE(r.options.startTimes);
    EXPECT_EQ(*r.options.pace, 60);
    auto plain = ParseCommandLine({"--headless"});
    EXPECT_FALSE(plain.options.frameProfile);
    EXPECT_FALSE(plain.options.startTimes);
    EXPECT_FALSE(plain.options.pace.has_value());  // headless runs go frame after frame
}

// Numbers past 32 bits: long has only 32 on wasm32, and the whole seed range must still read.
TEST(CommandLine, ReadsNumbersPastThirtyTwoBits) {
    // 4294967295 is 2^32 - 1, the greatest seed. 5000000000 and 4294967296 no longer fit 32 bits,
    // so frame numbers must be read and kept in a wider type.
    auto r = ParseCommandLine({"--seed", "4294967295", "--frames", "5000000000", "--dump-at", "4294967296:d.json"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.seed, 4294967295u);
    EXPECT_EQ(*r.options.frames, 5000000000);
    EXPECT_EQ(r.options.dumpsAt.at(0).frame, 4294967296);
    // One past the greatest seed must be refused, not wrapped round to 0, and the message must
    // give the range.
    auto over = ParseCommandLine({"--seed", "4294967296"});
    EXPECT_FALSE(over.ok);
    EXPECT_NE(over.error.find("from 0 to 4294967295"), std::string::npos) << over.error;
}

TEST(CommandLine, RefusesBadValuesWithAMessage) {
    // Each row pairs a command line with a part of the message it must give. The same option comes
    // back with its value missing, malformed or out of range, since those mistakes can need
    // different advice: "1x1" has the right form for --window but breaks its limits, while "720"
    // lacks the form itself.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--frames", "abc"}, "--frames takes a whole number"},
        {{"--frames", "0"}, "--frames takes a whole number"},
        {{"--frames"}, "--frames needs"},
        {{"--fixed-dt", "-1"}, "--fixed-dt takes seconds"},
        {{"--seed", "x"}, "--seed takes a whole number"},
        {{"--window", "720"}, "--window takes WIDTHxHEIGHT"},
        {{"--window", "0x10"}, "--window takes WIDTHxHEIGHT"},
        {{"--window", "1x1"}, "each from 16 to 16384"},
        {{"--window", "720x20000"}, "each from 16 to 16384"},
        {{"--dump"}, "--dump needs a file name"},
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--autoplay", "--levels", "0"}, "--levels takes a whole number"},
        {{"--autoplay", "--levels", "ten"}, "--levels takes a whole number"},
        {{"--autoplay", "--levels"}, "--levels needs"},
        {{"--levels", "3"}, "add --autoplay"},
        {{"--report", "r.jsonl"}, "add --autoplay"},
        {{"--autoplay", "--report"}, "--report needs a file name"},
        {{"--buy-upgrades"}, "add --autoplay"},
        {{"--dump-at", "300"}, "--dump-at takes FRAME:FILE"},
        {{"--dump-at", "0:a.json"}, "--dump-at takes FRAME:FILE"},
        {{"--screenshot-at", "12:"}, "--screenshot-at takes FRAME:FILE"},
        {{"--screenshot-at"}, "--screenshot-at needs FRAME:FILE"},
        {{"--pace"}, "--pace needs a number"},
        {{"--pace", "0"}, "--pace takes a whole number of frames a second from 1 to 1000"},
        {{"--pace", "59.94"}, "--pace takes a whole number"},
        {{"--pace", "5000"}, "from 1 to 1000"},
    };
    // Whatever the mistake, the message must hold its row's text and also point to --help. Every
    // row has at least one argument, which args[0] relies on.
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.ok) << c.args[0];
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("--help"), std::string::npos);
    }
}

// The start's parts: each keeps its own length (from the end of the part before), in the order
// they end, and a part marked again later (a second scene) is not the start any more.
TEST(StartTimes, KeepsEachPartOnceInOrderWithItsOwnLength) {
    // The marks are shared by the whole process, so whatever was marked earlier has to go first.
    StartTimes::Reset();
    StartTimes::Mark("video");
    StartTimes::Mark("scene");
    // The second "video" must change nothing: three parts come out of four marks, and "video"
    // keeps its first place.
    StartTimes::Mark("video");
    StartTimes::Mark("first frame");
    const auto parts = StartTimes::Parts();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].first, "video");
    EXPECT_EQ(parts[1].first, "scene");
    EXPECT_EQ(parts[2].first, "first frame");
    double sum = 0;
    for (const auto& [name, ms] : parts) {
        EXPECT_GE(ms, 0) << name;
        sum += ms;
    }
    // Holds because each length starts where the part before ended. Were they running totals,
    // early parts would be counted again in later ones and the sum could pass the time since
    // loading.
    EXPECT_LE(sum, StartTimes::SinceLoadMs());
    const std::string line = StartTimes::Report();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the line begins with "video ".
    EXPECT_EQ(line.rfind("video ", 0), 0u) << line;
    EXPECT_NE(line.find(", scene "), std::string::npos) << line;
    EXPECT_NE(line.find("; in all "), std::string::npos) << line;
    StartTimes::Reset();
    EXPECT_TRUE(StartTimes::Parts().empty());
}
