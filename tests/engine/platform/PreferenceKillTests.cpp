// A child process writes the store frame after frame and is killed with SIGKILL at random moments. After
// every kill the store must open cleanly and hold every frame the child reported as committed, with all
// keys of one frame from the same commit. The child commits either as pause and exit do (Commit() waits
// for the file) or as a frame does (CommitInBackground(); a frame counts as committed once the writer
// thread has nothing left to write).
#include "engine/platform/PreferenceStore.h"

#include "TempDir.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using Engine::PreferenceOpenResult;
using Engine::PreferenceStore;

namespace {

constexpr int Slots = 12;

std::string SlotKey(int j) { return "SaveRoot>playerSave>slot" + std::to_string(j) + "|Param:frame"; }

enum class CommitMode { Wait, Background };

[[noreturn]] void ChildWrites(const std::string& path, int ackFd, CommitMode mode) {
    Engine::Log::SetConsoleEnabled(false);
    int frame = 0;
    {
        PreferenceStore s;
        if (s.Open(path) != PreferenceOpenResult::Opened) _exit(3);
        frame = s.GetInt("frame", 0);
        for (;;) {
            ++frame;
            for (int j = 0; j < Slots; ++j) s.SetInt(SlotKey(j), frame);
            s.SetString("text", "frame " + std::to_string(frame) + " — 帧");
            s.SetFloat("half", static_cast<float>(frame) * 0.5f);
            s.SetInt("frame", frame);
            if (mode == CommitMode::Wait) {
                if (s.Commit() == 0) _exit(4);
            } else {
                s.CommitInBackground();  // may leave the changes for the next frame; counted once written
                usleep(300);             // the rest of the frame
                if (s.PendingChanges() != 0) continue;
            }
            if (write(ackFd, &frame, sizeof frame) != sizeof frame) _exit(5);
        }
    }
}

int Rounds() {
    if (const char* v = std::getenv("SC_KILL_TEST_ROUNDS")) return std::max(1, std::atoi(v));
    return 200;
}

}  // namespace

class PreferenceKill : public ::testing::TestWithParam<CommitMode> {};

TEST_P(PreferenceKill, KilledWriterNeverLosesACommittedFrameNorBreaksTheStore) {
    TestSupport::TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 3000);

    int lastKnown = 0;
    int roundsWithCommits = 0;
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            ChildWrites(path, fds[1], GetParam());
        }
        close(fds[1]);
        // Every fourth round the kill may land anywhere, start-up included; the others wait for the
        // child's first commit (however loaded the machine is) and kill it while it writes.
        int acked = lastKnown;
        int f = 0;
        if (round % 4 != 0 && read(fds[0], &f, sizeof f) == sizeof f) acked = f;
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited by itself with " << WEXITSTATUS(status) << " in round "
                                         << round;

        while (read(fds[0], &f, sizeof f) == sizeof f) acked = f;
        close(fds[0]);
        if (acked > lastKnown) ++roundsWithCommits;

        Engine::LogCapture log;
        PreferenceStore s;
        ASSERT_EQ(s.Open(path), PreferenceOpenResult::Opened) << "round " << round;
        ASSERT_EQ(log.Count(Engine::LogLevel::Error), 0) << "round " << round;
        const int frame = s.GetInt("frame", 0);
        ASSERT_GE(frame, acked) << "a committed frame was lost in round " << round;
        if (frame > 0) {
            for (int j = 0; j < Slots; ++j) ASSERT_EQ(s.GetInt(SlotKey(j), -1), frame) << "round " << round;
            ASSERT_EQ(s.GetString("text"), "frame " + std::to_string(frame) + " — 帧");
            ASSERT_EQ(s.GetFloat("half"), static_cast<float>(frame) * 0.5f);
        }
        lastKnown = frame;
        s.Close();
    }
    std::printf("kill test: %d rounds, %d with new commits, %d frames committed\n", rounds, roundsWithCommits,
                lastKnown);
    // The kills must have landed while frames were being written, not only during start-up.
    EXPECT_GE(roundsWithCommits, rounds - (rounds + 3) / 4);
    EXPECT_GE(lastKnown, roundsWithCommits);
}

INSTANTIATE_TEST_SUITE_P(Commits, PreferenceKill, ::testing::Values(CommitMode::Wait, CommitMode::Background),
                         [](const auto& testInfo) {
                             return testInfo.param == CommitMode::Wait ? "Waiting" : "InBackground";
                         });
