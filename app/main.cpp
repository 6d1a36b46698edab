// smallcity: the game. `--headless` runs the frame loop without a window for a fixed number of frames
// and prints a state hash, so that runs can be compared.
#include "app/AdCards.h"
#include "app/CommandLineValues.h"
#include "app/DevConsole.h"
#include "app/PrefsCommand.h"
#include "app/ProcessMemory.h"
#include "app/Publisher.h"
#include "app/Scenes.h"
#include "app/Windowed.h"

#include "game/core/Quality.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeploymentSettings.h"
#include "engine/platform/PreferenceCommitter.h"
#include "engine/platform/PreferenceStore.h"

#include <memory>
#include <optional>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Filled by the command line parser in main. A field keeps its default when its option is not
// given, so the defaults double as "not given" marks: empty strings, frameCap 0, quality -1.
// RunHeadless reads ticks, frameTime, memoryEvery and dumpState; a windowed run gets its values
// copied into WindowOptions instead.
struct Options {
    bool headless = false;
    int ticks = 600;
    uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    std::string scene;
    std::string dataDir;
    std::string assetsDir;
    std::string dumpState;
    std::string replay;
    std::string record;
    bool quiet = false;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string screenshot;
    int screenshotAt = 0;
    int frameCap = 0;
    bool showFps = false;
    bool showHelp = false;
    std::string touchControls;
    int debugViews = 0;
    int memoryEvery = 0;
    std::string storePeer;
    std::string clock;
    std::string exec;
    bool console = false;
    // 0 is a real level (low), so "not given" needs a value outside the 0 to 2 that --quality
    // accepts.
    int quality = -1;
    int population = 1;
};

// The --replay script, refused whole when it cannot be read or has a bad line (in both modes: a replay
// with lines left out would show another run than the one recorded).
std::optional<Engine::InputScript> LoadReplay(const std::string& path) {
    Engine::InputScript script = Engine::InputScript::LoadFile(path);
    if (!script.loaded || script.errors > 0) {
        Engine::Log::Error("Replay '{}' is unreadable or has {} bad lines; refusing it.", path, script.errors);
        return std::nullopt;
    }
    return script;
}

// Each frame opens the kit's frame, applies the replay's input and then ticks, in that order, so
// that the tick sees the input of its own frame. The replay is taken by value because its script
// is moved into the player.
int RunHeadless(const Options& o, Engine::World& world, std::optional<Engine::InputScript> replay) {
    // A replay feeds the recorded input frame by frame; the run still lasts --ticks frames.
    std::unique_ptr<Engine::InputPlayer> player;
    // Fetched outside the replay branch because BeginFrame is called every frame, with or without
    // recorded input.
    Engine::TouchControls& kit = Engine::TouchControls::Of(world);
    if (replay) {
        player = std::make_unique<Engine::InputPlayer>(kit, std::move(*replay));
        App::Main::RunScriptCommands(*player, world);
    }
    // With --ticks 0 no frame runs, but the dump and the hash below are still produced, from the
    // world as main handed it over.
    for (int i = 0; i < o.ticks; ++i) {
        kit.BeginFrame();
        if (player) player->ApplyFrame();
        world.Tick(o.frameTime);
        // i + 1 is the number of frames finished: --memory-every 100 with --ticks 250 prints at
        // frames 100 and 200 and not at the end. Testing for > 0 first also keeps the remainder
        // from dividing by zero.
        if (o.memoryEvery > 0 && (i + 1) % o.memoryEvery == 0)
            std::printf("memory: frame %d rss-kib %ld\n", i + 1, App::Main::ResidentKiB());
    }
    if (!o.dumpState.empty()) {
        // Binary mode stops Windows from turning \n into \r\n, so dumps from different platforms
        // can be compared byte for byte. A file that cannot be opened does not end the run; the
        // hash is still printed.
        std::ofstream out(o.dumpState, std::ios::binary);
        if (!out) Engine::Log::Error("Cannot write the state dump to '{}'.", o.dumpState);
        else out << Engine::WriteStateDump(world) << "\n";
    }
    // Padded to 16 hex digits, so a hash of 255 prints as 00000000000000ff. The cast is there
    // because uint64_t is unsigned long on some platforms, while %llx takes unsigned long long.
    std::printf("state-hash: %016llx\n", static_cast<unsigned long long>(world.StateHash()));
    // Output to a pipe or file is buffered; flushing here gets the hash out before main closes the
    // store and the world is destroyed.
    std::fflush(stdout);
    // A run can finish all its frames, print its hash and still return 1, when errors were logged.
    return Engine::Log::ErrorCount() > 0 ? 1 : 0;
}

}  // namespace

// Sets things up in a fixed order: options, replay, data folder and preferences, world, scene, and
// then one of the two run modes. It returns 1 for a refused replay and 2 for a refused --record,
// clock, store peer or scene; otherwise the code comes from the parser, the prefs command or the
// run itself.
int main(int argc, char** argv) {
    Options o;
    CLI::App cli{"Small City: a small open-world action game."};
    cli.add_flag("--headless", o.headless, "Run without a window (no rendering, no sound)");
    using App::Main::AddIntOption;
    AddIntOption(cli, "--ticks", o.ticks, 0, 1'000'000'000, "Frames to run before exiting (headless)");
    App::Main::AddUnsignedOption(cli, "--seed", o.seed, UINT64_MAX, "Seed of the world's random source");
    App::Main::AddFloatOption(cli, "--frame-time", o.frameTime, 0.0001f, 1.0f, "Seconds per frame in headless runs");
    AddIntOption(cli, "--memory-every", o.memoryEvery, 0, 1'000'000'000,
                 "Print the resident memory every this many frames (headless; 0 = never)");
    cli.add_option("--scene", o.scene, "Scene to load by name (default: the menu in a window, the city headless)");
    App::Main::AddPathOption(cli, "--data-dir", o.dataDir, "Folder of the player's data (preferences, screenshots)");
    cli.add_option("--assets-dir", o.assetsDir, "Folder of the game's data assets");
    cli.add_option("--dump-state", o.dumpState, "Write a JSON dump of the game state here at exit");
    cli.add_flag("--quiet", o.quiet, "Print only warnings and errors");
    cli.add_option("--replay", o.replay, "Play recorded input from this input script");
    cli.add_option("--record", o.record, "Record this session's input to this input script (windowed)");
    AddIntOption(cli, "--width", o.width, 160, 7680, "Window width");
    AddIntOption(cli, "--height", o.height, 120, 4320, "Window height");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
    // The check applies to a value that is typed, so 0 cannot be asked for; it remains only when
    // the option is absent and then selects the saved cap.
    cli.add_option("--frame-cap", o.frameCap, "Frame rate cap, 30 or 60 (saved)")->check(CLI::IsMember({30, 60}));
    cli.add_option("--touch-controls", o.touchControls,
                   "On-screen controls: auto (shown after a touch) or always (saved)")
        ->check(CLI::IsMember({"auto", "always"}));
    cli.add_flag("--show-help", o.showHelp, "Start with the controls list (F1) shown");
    cli.add_flag("--show-fps", o.showFps, "Start with the frame-time overlay (F3) shown");
    // The values add up as bits: 5 is 1 + 4, physics shapes and road graph, and 7 shows all three.
    AddIntOption(cli, "--debug-views", o.debugViews, 0, 7,
                 "Start with debug views: 1 physics, 2 navmesh, 4 road graph (sum)");
    AddIntOption(cli, "--quality", o.quality, 0, 2,
                 "Store the quality level \"Quality\" (0 low, 1 medium, 2 high) before the scene loads");
    AddIntOption(cli, "--population", o.population, 1, App::Quality::MaxPopulationScale,
                 "Multiply the spawners' counts by N (benchmarks, soak runs; never stored)");
    cli.add_flag("--console", o.console, "Start with the developer console (backquote) open");
    cli.add_option("--exec", o.exec, "Console commands to run once the scene has loaded (\"give money 100; save\")");
    cli.add_option("--screenshot", o.screenshot, "Write the image of frame --screenshot-at to this PNG and exit");
    AddIntOption(cli, "--screenshot-at", o.screenshotAt, 1, 1'000'000'000,
                 "Frame of the --screenshot image (1 = first)");
    App::Main::AddPathOption(cli, "--store-peer", o.storePeer,
                             "Store peer file: how the stand-in for the device's store answers (docs/store-peer.md)");
    cli.add_option("--clock", o.clock, "Start the local clock at this moment, e.g. 2026-12-23T06:59");
    std::vector<std::string> prefsArgs;
    CLI::App* prefs = cli.add_subcommand("prefs",
                                         "Read and edit the preference store: dump | get KEY | "
                                         "set KEY int|float|string VALUE | delete KEY");
    prefs->add_option("args", prefsArgs, "The command and its arguments")->expected(0, -1);
    // Bound to the same field as the main option, so --data-dir works both before and after the
    // word prefs.
    App::Main::AddPathOption(*prefs, "--data-dir", o.dataDir, "Folder of the player's data");
    // A value with a leading dash looks like an unknown option. Allowing extras collects it
    // instead of failing the parse, and main appends it to the arguments.
    prefs->allow_extras();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for --help also arrives here as an exception; exit prints the help or the error
        // and gives 0 for help, nonzero for a bad command line.
        return cli.exit(e);
    }
    if (prefs->parsed()) {
        std::vector<std::string> args = prefsArgs;
        // Extras go after the recognised arguments. In "set KEY string -abc" the parser keeps the
        // first three and leaves -abc over, so appending it puts VALUE back in last place.
        for (const std::string& extra : prefs->remaining()) args.push_back(extra);
        return RunPrefsCommand(args, o.dataDir);
    }
    // Quiets the log only: the memory lines and the state hash are written with printf and still
    // appear.
    if (o.quiet) Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    const bool windowed = !o.headless;
    if (!o.record.empty() && !windowed) {
        Engine::Log::Error("--record records a windowed session; a headless run has no devices to record.");
        return 2;
    }
    std::optional<Engine::InputScript> replay;
    // The assignment happens inside the condition, and the test is whether the optional is empty.
    // A bad replay thus ends the run before the data folder is touched.
    if (!o.replay.empty() && !(replay = LoadReplay(o.replay))) return 1;
    if (!o.assetsDir.empty()) Engine::SetAssetRoot(o.assetsDir);

    // The player's store: opened from the data directory, committed once per frame and at exit.
    const std::string dataDir = Engine::ResolveDataDirectory(o.dataDir);
    Engine::PreferenceStore& store = Engine::PreferenceStore::Instance();
    if (Engine::EnsureDirectory(dataDir)) store.OpenInDataDir(dataDir);
    else Engine::Log::Warning("Data directory '{}' is not usable; preferences stay in memory.", dataDir);

    // Addresses of remote services (switch file, location service) come from the deployment file.
    Engine::DeploymentSettings::Instance().LoadDefault(dataDir);

    // Without --quality the value is -1 and the level stored earlier stays as it is.
    if (o.quality >= 0) App::Quality::Store(o.quality);
    App::Quality::SetPopulationScale(o.population);

    Engine::World world(o.seed);
    world.GetOrAddSystem<Engine::PreferenceCommitter>();
    // Nothing sees or touches the on-screen controls without a window: they do no work at all.
    if (!windowed) Engine::OnScreenControls::Of(world).SetInUse(false);
    if (!o.clock.empty() && !App::Main::InjectLocalClock(world, o.clock)) return 2;
    if (!App::Main::InstallStorePeer(world, o.storePeer)) return 2;
    App::Main::InstallDeveloperConsole(world);
    // Has to come before LoadSceneByName below, which looks the scene up by name.
    App::Main::RegisterScenes(world);
    std::string scene = o.scene.empty() ? App::Main::DefaultScene(windowed) : o.scene;
    // The entry comes first, as the entry scene does on a device: the store channel is known before
    // anything of the first scene runs (the more-games button asks for it at its first run).
    App::Main::StartPublisher(world);
    if (!App::Main::LoadSceneByName(world, scene)) return 2;
    // In the window the store peer's ads show as placeholder cards; headless runs answer without them.
    if (windowed) App::Main::AdCardView::Install(world);

    int rc = 0;
    if (o.headless) {
        // A failing --exec command is reported and the others still run; the run then fails.
        const bool execOk = o.exec.empty() || App::Main::RunConsoleLine(world, o.exec, "--exec");
        rc = RunHeadless(o, world, std::move(replay));
        // Only a run that went well is turned into a failure here; a nonzero code from RunHeadless
        // is kept.
        if (rc == 0 && !execOk) rc = 1;
    } else {
        // hidden, vsync, title and maxFrames keep their defaults, as no option sets them. --ticks
        // and --frame-time have no effect in a window.
        App::Main::WindowOptions w;
        w.width = o.width;
        w.height = o.height;
        w.fullscreen = o.fullscreen;
        w.frameCap = o.frameCap;
        // The resolved folder, not the text typed for --data-dir, so screenshots land beside the
        // preferences.
        w.dataDir = dataDir;
        w.screenshotFile = o.screenshot;
        w.screenshotAt = o.screenshotAt;
        w.showFrameStats = o.showFps;
        w.showHelp = o.showHelp;
        w.debugViews = static_cast<unsigned>(o.debugViews);
        // "always" becomes 1 and "auto" becomes 0, both of which are saved; without the option the
        // field stays -1 and the saved setting decides.
        if (!o.touchControls.empty()) w.touchControlsAlwaysShown = o.touchControls == "always" ? 1 : 0;
        w.showConsole = o.console;
        w.exec = o.exec;
        // Stays null without --record. The hooks below capture it and the player by reference, so
        // both must be declared in this scope and outlive RunWindowed.
        std::unique_ptr<Engine::InputRecorder> recorder;
        if (!o.record.empty()) recorder = std::make_unique<Engine::InputRecorder>(Engine::TouchControls::Of(world));
        if (recorder && !o.exec.empty()) recorder->RecordCommand(o.exec);  // so that the replay starts alike
        // A replay in the window shows recorded input (demos, screenshots); the devices still work.
        std::unique_ptr<Engine::InputPlayer> player;
        if (replay) {
            player = std::make_unique<Engine::InputPlayer>(Engine::TouchControls::Of(world), std::move(*replay));
            App::Main::RunScriptCommands(*player, world);
        }
        App::Main::WindowHooks hooks;
        hooks.consoleLineRun = [&recorder](const std::string& line) {
            if (recorder) recorder->RecordCommand(line);
        };
        // The order matters: replayed input goes in first, the on-screen controls update next, and
        // the recorder captures last, so that a recording holds the result of both.
        hooks.beforeTick = [&recorder, &player](Engine::World& wd) {
            if (player) player->ApplyFrame();
            Engine::OnScreenControls::Of(wd).Update();
            if (recorder) recorder->CaptureFrame();
        };
        Engine::AudioSystem::Of(world).OpenDevice();
        rc = App::Main::RunWindowed(w, world, hooks);
        // Saved once the window run has ended, whatever code it returned; a failed save is logged
        // and leaves rc unchanged.
        if (recorder && !recorder->Script().SaveFile(o.record))
            Engine::Log::Error("Cannot write the input script '{}'.", o.record);
    }
    // Both modes end here while the world still exists; it is destroyed on return, so a preference
    // that must be kept has to be set before this line.
    store.Close();
    return rc;
}
