// smallcity: the game. `--headless` runs the frame loop without a window for a fixed number of frames
// and prints a state hash, so that runs can be compared.
#include "app/PrefsCommand.h"
#include "app/Scenes.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PreferenceCommitter.h"
#include "engine/platform/PreferenceStore.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct Options {
    bool headless = false;
    int ticks = 600;
    uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    std::string scene;
    std::string dataDir;
    std::string assetsDir;
    std::string dumpState;
    bool quiet = false;
};

int RunHeadless(const Options& o, Engine::World& world) {
    for (int i = 0; i < o.ticks; ++i) world.Tick(o.frameTime);
    if (!o.dumpState.empty()) {
        std::ofstream out(o.dumpState, std::ios::binary);
        if (!out) Engine::Log::Error("Cannot write the state dump to '{}'.", o.dumpState);
        else out << Engine::WriteStateDump(world) << "\n";
    }
    std::printf("state-hash: %016llx\n", static_cast<unsigned long long>(world.StateHash()));
    std::fflush(stdout);
    return Engine::Log::ErrorCount() > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App cli{"Small City: a small open-world action game."};
    cli.add_flag("--headless", o.headless, "Run without a window (no rendering, no sound)");
    cli.add_option("--ticks", o.ticks, "Frames to run before exiting (headless)")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "Seed of the world's random source");
    cli.add_option("--frame-time", o.frameTime, "Seconds per frame in headless runs")->check(CLI::Range(0.0001f, 1.0f));
    cli.add_option("--scene", o.scene, "Scene to load by name (default: the city, else the test scene)");
    cli.add_option("--data-dir", o.dataDir, "Folder of the player's data (preferences, screenshots)");
    cli.add_option("--assets-dir", o.assetsDir, "Folder of the game's data assets");
    cli.add_option("--dump-state", o.dumpState, "Write a JSON dump of the game state here at exit");
    cli.add_flag("--quiet", o.quiet, "Print only warnings and errors");
    std::vector<std::string> prefsArgs;
    CLI::App* prefs = cli.add_subcommand("prefs", "Read and edit the preference store: dump | get KEY | "
                                                  "set KEY int|float|string VALUE | delete KEY");
    prefs->add_option("args", prefsArgs, "The command and its arguments")->expected(0, -1);
    prefs->add_option("--data-dir", o.dataDir, "Folder of the player's data");
    prefs->allow_extras();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (prefs->parsed()) {
        std::vector<std::string> args = prefsArgs;
        for (const std::string& extra : prefs->remaining()) args.push_back(extra);
        return RunPrefsCommand(args, o.dataDir);
    }
    if (o.quiet) Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    if (!o.assetsDir.empty()) Engine::SetAssetRoot(o.assetsDir);

    // The player's store: opened from the data directory, committed once per frame and at exit.
    const std::string dataDir = Engine::ResolveDataDirectory(o.dataDir);
    Engine::PreferenceStore& store = Engine::PreferenceStore::Instance();
    if (Engine::EnsureDirectory(dataDir)) store.OpenInDataDir(dataDir);
    else Engine::Log::Warning("Data directory '{}' is not usable; preferences stay in memory.", dataDir);

    Engine::World world(o.seed);
    world.GetOrAddSystem<Engine::PreferenceCommitter>();
    App::Main::RegisterScenes();
    std::string scene = o.scene.empty() ? App::Main::DefaultScene() : o.scene;
    if (!App::Main::LoadSceneByName(world, scene)) return 2;

    if (!o.headless) {
        Engine::Log::Warning("No window in this build yet; running headless.");
    }
    int rc = RunHeadless(o, world);
    store.Commit();
    return rc;
}
