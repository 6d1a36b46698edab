// SC_CHECK as debug builds have it: a failed check stops the program at the fault.
#include "engine/core/Check.h"

#include <gtest/gtest.h>

namespace {

int Guarded(int* p) {
    if (!SC_CHECK(p != nullptr)) return 0;
    return *p;
}

}  // namespace

TEST(CheckAbortTest, FailedCheckAbortsInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "release build: checks log instead (CheckTests.cpp)";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int x = 3;
    EXPECT_EQ(Guarded(&x), 3);
    EXPECT_DEATH(Guarded(nullptr), "Check failed: p != nullptr \\(CheckAbortTests.cpp:");
#endif
}
