// The main of every test executable: GoogleTest plus a watch on the engine log. An error logged during a
// test while no LogCapture was alive fails that test and names the line; a test that provokes an error
// on purpose holds a LogCapture around it (and usually asserts on the line).
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

class UncapturedErrorListener : public testing::EmptyTestEventListener {
public:
    UncapturedErrorListener() {
        sinkId = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view text) {
            if (level != Engine::LogLevel::Error || Engine::Log::ActiveCaptures() > 0) return;
            std::lock_guard lock(mutex);
            uncaptured.emplace_back(text);
        });
    }
    ~UncapturedErrorListener() override { Engine::Log::RemoveSink(sinkId); }

    void OnTestStart(const testing::TestInfo&) override {
        std::lock_guard lock(mutex);
        uncaptured.clear();
    }

    // Runs before the result printer's OnTestEnd (end events go to listeners in reverse order), while
    // failures still count for this test; the fixture has been torn down by now, so its errors count too.
    void OnTestEnd(const testing::TestInfo&) override {
        std::vector<std::string> lines;
        {
            std::lock_guard lock(mutex);
            lines.swap(uncaptured);
        }
        for (const std::string& line : lines)
            ADD_FAILURE() << "error logged and not captured (hold an Engine::LogCapture around the call that "
                             "provokes it): "
                          << line;
    }

private:
    std::mutex mutex;
    std::vector<std::string> uncaptured;
    int sinkId = -1;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest's registry is built during static initialisation, before the log's state exists, so it
    // outlives that state: the listener (which detaches from the log) is taken back and deleted here.
    auto* listener = new UncapturedErrorListener;
    testing::UnitTest::GetInstance()->listeners().Append(listener);
    const int result = RUN_ALL_TESTS();
    delete testing::UnitTest::GetInstance()->listeners().Release(listener);
    return result;
}
