#include "engine/platform/DataDirectory.h"
#include "engine/platform/PreferenceCommitter.h"
#include "engine/platform/PreferenceStore.h"

#include "TempDir.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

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
    world.LoadScene("A", 1, [&](Engine::Scene& scene) {
        scene.CreateObject("writer").AddComponent<Writer>().store = &store;
    });
    world.Tick(0.02f);
    EXPECT_EQ(store.PendingChanges(), 0);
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
    PreferenceStore reader;
    reader.Open(path);
    EXPECT_EQ(reader.GetInt("destroyed"), 1);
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
