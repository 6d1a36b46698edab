#include "engine/platform/DataDirectory.h"
#include "engine/platform/PreferenceCommitter.h"
#include "engine/platform/PreferenceStore.h"

#include "TempDir.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

using Engine::PreferenceCommitter;
using Engine::PreferenceStore;

namespace {

class EnvVar {
public:
    EnvVar(const char* n, const char* value) : name(n) {
        if (const char* old = std::getenv(n)) previous = old;
        if (value) setenv(n, value, 1);
        else unsetenv(n);
    }
    ~EnvVar() {
        if (previous) setenv(name, previous->c_str(), 1);
        else unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

struct Writer : Engine::Component {
    PreferenceStore* store = nullptr;
    int frames = 0;
    void OnFrame() override { store->SetInt("frames", ++frames); }
    void OnDestroy() override { store->SetInt("destroyed", 1); }
};

// The frame's commit is written by the store's writer thread; waits (up to 10 s) until it is in the file.
// Hands over again meanwhile, as the next frames would, in case a frame found the writer holding the lock.
bool WaitUntilWritten(PreferenceStore& store) {
    for (int i = 0; i < 10000; ++i) {
        store.CommitInBackground();
        if (store.PendingChanges() == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace

TEST(DataDirectory, OverrideThenXdgThenHome) {
    struct Case {
        const char* overridePath;
        const char* xdg;
        const char* home;
        std::string expected;
    } const cases[] = {
        {"/custom/dir", "/xdg", "/home/p", "/custom/dir"},
        {"", "/xdg", "/home/p", "/xdg/smallcity"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/smallcity"},  // relative XDG values are ignored
        {"", nullptr, "/home/p", "/home/p/.local/share/smallcity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(Engine::ResolveDataDirectory(c.overridePath), c.expected);
    }
}

TEST(PreferenceCommitter, CommitsAtTheEndOfEveryFrameAndBeforeASceneChange) {
    TestSupport::TempDir dir;
    const std::string path = dir.File("p.sqlite");
    PreferenceStore store;
    ASSERT_EQ(store.Open(path), Engine::PreferenceOpenResult::Opened);
    Engine::World world;
    world.GetOrAddSystem<PreferenceCommitter>(&store);
    world.LoadScene("A", 1,
                    [&](Engine::Scene& scene) { scene.CreateObject("writer").AddComponent<Writer>().store = &store; });
    world.Tick(0.02f);
    ASSERT_TRUE(WaitUntilWritten(store));
    {
        PreferenceStore reader;
        reader.Open(path);
        EXPECT_EQ(reader.GetInt("frames"), 1);
    }
    store.SetInt("before-load", 1);
    world.LoadScene("B", 2, nullptr);  // between frames: commits before the old scene goes
    {
        PreferenceStore reader;
        reader.Open(path);
        EXPECT_EQ(reader.GetInt("before-load"), 1);
        EXPECT_FALSE(reader.HasKey("destroyed"));  // written while unloading: goes with the next commit
    }
    world.Tick(0.02f);
    ASSERT_TRUE(WaitUntilWritten(store));
    PreferenceStore reader;
    reader.Open(path);
    EXPECT_EQ(reader.GetInt("destroyed"), 1);
}

TEST(PreferenceCommitter, AFrameDoesNotWaitForABusyStoreAndItsChangesFollowWhenItIsFree) {
    TestSupport::TempDir dir;
    const std::string path = dir.File("p.sqlite");
    PreferenceStore store;
    ASSERT_EQ(store.Open(path), Engine::PreferenceOpenResult::Opened);
    sqlite3* other = nullptr;  // another process writing the store
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Engine::LogCapture log;
    {
        Engine::World world;
        auto& committer = world.GetOrAddSystem<PreferenceCommitter>(&store);
        world.LoadScene(
            "A", 1, [&](Engine::Scene& scene) { scene.CreateObject("writer").AddComponent<Writer>().store = &store; });
        // Frames go on while the writer waits for the lock and fails; a later frame logs the failure.
        int frames = 0;
        while (frames < 2000 && !log.Contains(Engine::LogLevel::Error, "keeping")) {
            world.Tick(0.02f);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(log.Contains(Engine::LogLevel::Error, "keeping"));
        EXPECT_GE(committer.CommitCount(), 1);      // frames handed their changes over
        EXPECT_EQ(store.GetInt("frames"), frames);  // and reads see the latest write at once
        EXPECT_GE(store.PendingChanges(), 1);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        // Without another frame or commit, the writer retries on its own.
        ASSERT_TRUE(WaitUntilWritten(store));
        {
            PreferenceStore reader;
            reader.Open(path);
            EXPECT_EQ(reader.GetInt("frames"), frames);
        }
        world.Tick(0.02f);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "commits work again"));
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
        sqlite3_close(other);
        other = nullptr;
        EXPECT_EQ(store.GetInt("frames"), frames + 1);
    }  // exit: the last frame's change is in the file before the world is gone
    EXPECT_EQ(store.PendingChanges(), 0);
    PreferenceStore reader;
    reader.Open(path);
    EXPECT_EQ(reader.GetInt("frames"), store.GetInt("frames"));
}

TEST(PreferenceCommitter, CommitsWhenTheWorldShutsDown) {
    TestSupport::TempDir dir;
    const std::string path = dir.File("p.sqlite");
    PreferenceStore store;
    store.Open(path);
    {
        Engine::World world;
        world.GetOrAddSystem<PreferenceCommitter>(&store);
        store.SetInt("at-exit", 9);
    }
    EXPECT_EQ(store.PendingChanges(), 0);
    PreferenceStore reader;
    reader.Open(path);
    EXPECT_EQ(reader.GetInt("at-exit"), 9);
}
