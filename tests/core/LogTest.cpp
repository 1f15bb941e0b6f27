// The engine log keeps its messages for the dump unless keeping is off.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace eng;

TEST(Log, KeepsMessagesOnlyWhileKeepingIsOn) {
    Log::SetEcho(false);
    Log::Clear();
    Log::Warning("kept");
    Log::SetKeep(false);
    Log::Error("echoed only");
    Log::SetKeep(true);
    Log::Info("kept again");
    ASSERT_EQ(Log::Entries().size(), 2u);
    EXPECT_EQ(Log::Entries()[0].text, "kept");
    EXPECT_EQ(Log::Entries()[1].text, "kept again");
    Log::Clear();
    Log::SetEcho(true);
}
