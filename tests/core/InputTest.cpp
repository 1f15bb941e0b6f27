// Input scripts: parsing, errors naming the line, per-frame flags, and the recorder's format.
#include <gtest/gtest.h>

#include "engine/core/Input.h"

using namespace eng;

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
    EXPECT_EQ(events[3].event.position.x, 300.5f);
    std::string again;
    for (const auto& e : events) again += FormatScriptEvent(e) + "\n";
    auto reparsed = ParseInputScript(again, "again");
    ASSERT_EQ(reparsed.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(reparsed[i].frame, events[i].frame);
        EXPECT_EQ(reparsed[i].event.kind, events[i].event.kind);
        EXPECT_EQ(reparsed[i].event.position.x, events[i].event.position.x);
    }
}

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
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.expect, 0), 0u) << e.what();
        }
    }
}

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

TEST(InputState, DownHeldUpFlagsPerFrame) {
    InputState in;
    in.Push({InputEvent::Kind::PointerDown, Key::None, {10, 20}});
    in.Push({InputEvent::Kind::KeyDown, Key::G, {}});
    in.BeginFrame();
    EXPECT_TRUE(in.PointerDown());
    EXPECT_TRUE(in.PointerHeld());
    EXPECT_TRUE(in.KeyDown(Key::G));
    in.Push({InputEvent::Kind::PointerMove, Key::None, {15, 25}});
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
