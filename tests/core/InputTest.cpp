// Input scripts: parsing, errors naming the line, per-frame flags, and the recorder's format.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Input.h"

using namespace eng;

// Eight script lines hold six events: the full-line comment and the blank line yield nothing, and
// a trailing comment is cut from its event. The parsed events are then written out in the
// recorder's format and parsed again, so a change to either the parser or the formatter has to
// keep the two in step.
TEST(InputScript, ParsesEveryEventKindAndRoundTripsThroughTheRecorderFormat) {
    const char* text =
        "# a comment\n"
        "10 key-down F\n"
        "11 key-up F   # trailing comment\n"
        "\n"
        "20 pointer-down 360 900\n"
        "25 pointer-move 300.5 900\n"
        "30 pointer-up 300 900\n"
        "40 quit\n";
    auto events = ParseInputScript(text, "s.txt");
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].frame, 10);
    EXPECT_EQ(events[0].event.key, Key::F);
    // Index 3 is the pointer-move line. 300.5 is exact in binary floating point, so plain equality
    // holds.
    EXPECT_EQ(events[3].event.position.x, 300.5f);
    std::string again;
    // The line end is added here so that the parser meets one event per line.
    for (const auto& e : events) again += FormatScriptEvent(e) + "\n";
    auto reparsed = ParseInputScript(again, "again");
    ASSERT_EQ(reparsed.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(reparsed[i].frame, events[i].frame);
        EXPECT_EQ(reparsed[i].event.kind, events[i].event.kind);
        EXPECT_EQ(reparsed[i].event.position.x, events[i].event.position.x);
    }
}

// The second argument of ParseInputScript becomes the prefix of the message, followed by the line
// number counted from 1. The row with two lines puts its mistake on the second, which shows that
// lines are counted and that frame numbers may not go down. The nan, inf and 1e300 rows are number
// spellings that must still be turned down as a position or a frame.
TEST(InputScript, ErrorsNameTheLineAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"x key-down F", "s:1: expected a frame number"},
        {"5 key-down Banana", "s:1: expected a key name"},
        {"5 pointer-down 1", "s:1: expected \"pointer-down X Y\""},
        {"5 jump", "s:1: expected key-down"},
        {"5 quit\n3 quit", "s:2: expected frame numbers in increasing order"},
        {"5 pointer-down nan inf", "s:1: expected \"pointer-down X Y\""},
        {"5 pointer-move 10 -inf", "s:1: expected \"pointer-move X Y\""},
        {"inf quit", "s:1: expected a frame number"},
        {"1e300 quit", "s:1: expected a frame number"},
    };
    for (const auto& c : cases) {
        try {
            ParseInputScript(c.text, "s");
            // Reached when the parser accepted a bad script. The failure is recorded without
            // ending the loop, so the remaining rows are still tried.
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            // rfind with position 0 can match only at the start, so this is a prefix test and the
            // wording after the prefix is free to change.
            EXPECT_EQ(std::string(e.what()).rfind(c.expect, 0), 0u) << e.what();
        }
    }
}

// The bad line is 15 characters of event text, 5,000,000 digits and 2 more characters, 5,000,017
// in total. The message must give that length and the start of the line, but its own size must not
// grow with the input.
TEST(InputScript, AHugeBadLineIsQuotedOnlyInPart) {
    const std::string line = "5 pointer-down " + std::string(5'000'000, '7') + " x";
    try {
        ParseInputScript("1 quit\n" + line + "\n", "s");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_LT(what.size(), 300u);
        EXPECT_EQ(what.rfind("s:2: expected \"pointer-down X Y\" in pixels, found \"5 pointer-down 777", 0), 0u)
            << what.substr(0, 300);
        EXPECT_NE(what.find("(5000017 characters)"), std::string::npos) << what.substr(0, 300);
    }
}

// Pushed events take effect at the next BeginFrame, which also drops the down and up flags of the
// frame before. Held flags last from the press to the release.
TEST(InputState, DownHeldUpFlagsPerFrame) {
    InputState in;
    in.Push({InputEvent::Kind::PointerDown, Key::None, {10, 20}});
    in.Push({InputEvent::Kind::KeyDown, Key::G, {}});
    in.BeginFrame();
    EXPECT_TRUE(in.PointerDown());
    EXPECT_TRUE(in.PointerHeld());
    EXPECT_TRUE(in.KeyDown(Key::G));
    in.Push({InputEvent::Kind::PointerMove, Key::None, {15, 25}});
    // The second frame brings just a move: the down flags fall, the held flags stay and the
    // position follows.
    in.BeginFrame();
    EXPECT_FALSE(in.PointerDown());
    EXPECT_TRUE(in.PointerHeld());
    EXPECT_FALSE(in.KeyDown(Key::G));
    EXPECT_TRUE(in.KeyHeld(Key::G));
    EXPECT_EQ(in.PointerPosition().x, 15);
    // A press and release inside one frame reports both.
    in.Push({InputEvent::Kind::PointerUp, Key::None, {15, 25}});
    in.Push({InputEvent::Kind::KeyUp, Key::G, {}});
    in.Push({InputEvent::Kind::KeyDown, Key::H, {}});
    in.Push({InputEvent::Kind::KeyUp, Key::H, {}});
    // G was held from before and is released here. H goes down and up within the frame, so both of
    // its edges are reported while its held flag ends false.
    in.BeginFrame();
    EXPECT_TRUE(in.PointerUp());
    EXPECT_FALSE(in.PointerHeld());
    EXPECT_TRUE(in.KeyUp(Key::G));
    EXPECT_TRUE(in.KeyDown(Key::H));
    EXPECT_TRUE(in.KeyUp(Key::H));
    EXPECT_FALSE(in.KeyHeld(Key::H));
    // A release alone (a script that only says "61 key-up F") still reports the release.
    in.Push({InputEvent::Kind::KeyUp, Key::F, {}});
    in.BeginFrame();
    EXPECT_TRUE(in.KeyUp(Key::F));
    EXPECT_FALSE(in.KeyDown(Key::F));
}

// The README's input-script section is what a newcomer writes scripts from: every event and key
// name the parser takes is there, and every line of its table parses.
TEST(InputScriptReadme, ListsEveryEventAndKey) {
    std::ifstream in(std::string(LL_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const size_t table = readme.find("| Event | Takes |");
    ASSERT_NE(table, std::string::npos);
    // The table: "| `pointer-down X Y` | ..." rows, each an event with placeholder operands.
    std::set<int> kinds;
    std::istringstream rows(readme.substr(table));
    std::string row;
    // Two lines are read and dropped, the header row and the separator under it, so the loop
    // starts at the first event row.
    std::getline(rows, row);
    std::getline(rows, row);
    while (std::getline(rows, row) && row.rfind("| `", 0) == 0) {
        // Offset 3 is just past the opening backtick. For "| `pointer-down X Y` |" the closing one
        // is at 19, which leaves the 16 characters between them.
        std::string event = row.substr(3, row.find('`', 3) - 3);
        // Operands the parser can read replace the placeholders: "pointer-down X Y" becomes
        // "pointer-down 10 20", and a row ending in KEY gets Space. The character after the blank
        // tells the two apart.
        for (const char* placeholder : {" X Y", " KEY"})
            if (auto at = event.find(placeholder); at != std::string::npos)
                event.replace(at, std::string(placeholder).size(), placeholder[1] == 'X' ? " 10 20" : " Space");
        // Declared outside the macro so that it stays empty when parsing throws, and the loop
        // below then adds no kind.
        std::vector<eng::ScriptEvent> parsed;
        EXPECT_NO_THROW(parsed = eng::ParseInputScript("1 " + event + "\n", "README")) << event;
        for (const auto& e : parsed) kinds.insert(int(e.event.kind));
    }
    // The expected count relies on Quit being the last kind, with values running from 0 without
    // gaps.
    EXPECT_EQ(kinds.size(), size_t(int(eng::InputEvent::Kind::Quit) + 1)) << "an event the parser takes is missing";
    // The key names: `A` or a run of them, `A` to `Z`, in the parser's order.
    const size_t keys = readme.find("Key names:", table);
    ASSERT_NE(keys, std::string::npos);
    const std::string list = readme.substr(keys, readme.find("\n\n", keys) - keys);
    std::set<int> named;
    std::optional<eng::Key> last;
    bool run = false;
    for (size_t at = list.find('`'); at != std::string::npos; at = list.find('`', at)) {
        const size_t end = list.find('`', at + 1);
        const std::string between = list.substr(at + 1, end - at - 1);
        const std::string before = list.substr(0, at);
        // True when the text before this backtick ends in a space and "to ", as before the Z in
        // "`A` to `Z`". The size test keeps the index valid, and the cast is needed because
        // isspace is undefined for negative values.
        run = before.size() >= 4 && before.compare(before.size() - 3, 3, "to ") == 0 &&
              std::isspace(static_cast<unsigned char>(before[before.size() - 4]));
        at = end + 1;
        auto key = eng::KeyFromName(between);
        if (!key) continue;  // an event name, not a key
        // Fills in the names between the two ends, which works as long as the Key values follow
        // the order the README implies.
        if (run && last)
            for (int k = int(*last); k <= int(*key); ++k) named.insert(k);
        named.insert(int(*key));
        last = key;
    }
    // Value 0 is skipped, and Key::Count is the upper bound, so a key added before Count also has
    // to be named in the README.
    for (int k = 1; k < int(eng::Key::Count); ++k)
        EXPECT_TRUE(named.count(k)) << "the README does not name the key " << eng::KeyName(eng::Key(k));
}
