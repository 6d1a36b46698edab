// SC_CHECK as release builds have it: a failed check logs an error naming the condition and evaluates to
// false so the caller can answer a neutral value. (CheckAbortTests.cpp covers the debug form.)
#define SC_CHECK_LOG_ONLY
#include "engine/core/Check.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// The shape every caller has: guard, then a neutral answer.
int SlotOrZero(const std::vector<int>& slots, size_t index) {
    if (!SC_CHECK(index < slots.size())) return 0;
    return slots[index];
}

}  // namespace

TEST(CheckTest, PassingCheckIsTrueAndSilent) {
    LogCapture log;
    const std::vector<int> slots{7, 8};
    EXPECT_EQ(SlotOrZero(slots, 1), 8);
    EXPECT_TRUE(SC_CHECK(slots.size() == 2));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(CheckTest, FailedCheckLogsTheConditionAndPlaceAndAnswersNeutral) {
    LogCapture log;
    const std::vector<int> slots{7, 8};
    EXPECT_EQ(SlotOrZero(slots, 2), 0);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Check failed: index < slots.size() (CheckTests.cpp:"));
}

TEST(CheckTest, ConditionIsEvaluatedOnce) {
    LogCapture log;
    int calls = 0;
    auto once = [&calls] { return ++calls > 1; };
    EXPECT_FALSE(SC_CHECK(once()));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(SC_CHECK(once()));
    EXPECT_EQ(calls, 2);
}
