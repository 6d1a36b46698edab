// Run by CTest through the shared test main; the test passes when the output shows the first two cases
// passing and the third failing with the uncaptured line named (see CMakeLists.txt).
#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(TestMainSelfTest, CapturedErrorAndUncapturedWarningPass) {
    {
        Engine::LogCapture log;
        Engine::Log::Error("a captured error");
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    }
    Engine::Log::Warning("an uncaptured warning");
}

TEST(TestMainSelfTest, ErrorAfterTheCaptureEndedFails) {
    { Engine::LogCapture log; }
    Engine::Log::Error("a deliberately uncaptured error");
}
