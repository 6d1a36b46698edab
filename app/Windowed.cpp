/*
 * Runs the game in a window until something asks it to stop. RunWindowed sets up the renderer, the
 * input sources and the developer console, then loops: window events go to the console, the input
 * kit and the UI, the world ticks, the overlays are put together, and the frame is rendered and
 * presented. While the focus is away the world stands still and the sound is muted, but drawing
 * goes on slowly. The frame cap and the touch setting live in the preference store, which is
 * committed on focus loss and at the end.
 */
#include "app/Windowed.h"

#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include "content/city/CityGenerator.h"
#include "content/controls/ControlsHelp.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/GamepadSource.h"
#include "engine/input/InputBindings.h"
#include "engine/input/KeyboardMouseSource.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/navigation/NavDebugDraw.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/ConsoleOverlayView.h"
#include "engine/render/EventPump.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ConsoleOverlay.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

namespace App::Main {

namespace {

using Clock = std::chrono::steady_clock;
using Engine::Vec2;
using Engine::Vec3;
using Engine::Vec4;

// One bit per view, so they combine and toggle apart from each other: 5 shows physics and roads.
enum DebugView : unsigned { DebugPhysics = 1u, DebugNavmesh = 2u, DebugRoads = 4u };

// Brings any number to one of the two caps that F4 switches between: 45 gives 30, 46 gives 60.
int NormaliseCap(int cap) { return cap <= 45 ? 30 : 60; }

std::string ScreenshotPath(const std::string& dataDir) {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    // strftime has no milliseconds, so they are taken from the same time point. They keep two
    // shots within one second from sharing a name.
    int ms =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    // Padded to three digits, 7 becomes 007, so the names sort in order of time.
    return (std::filesystem::path(dataDir) / "screenshots" / fmt::format("smallcity-{}-{:03d}.png", stamp, ms))
        .string();
}

// The help text (F1): what the player can do now and with which inputs, then the window's own keys.
std::string HelpText(const Engine::InputBindings& b, const Engine::OnScreenControls& controls) {
    std::string s = "Controls (F1 hides this)\n";
    s += Content::Controls::ControlsHelp(b, controls);
    // These keys are handled in RunWindowed's event switch; change both together.
    s += "F3 frame times   F4 30 or 60 frames a second   F11 full screen   F12 screenshot\n"
         "F5 F6 F7 show physics shapes, walkable areas, roads   ` developer console";
    return s;
}

// Adds the shapes of the chosen views to the render registry. RunWindowed calls it before each
// Render while a view is on. A system the world does not have is skipped.
void AddDebugViews(Engine::World& world, unsigned views) {
    auto& reg = Engine::RenderRegistry::Of(world);
    if (views & DebugPhysics) {
        if (auto* physics = world.GetSystem<Engine::PhysicsWorld>())
            for (const auto& l : Engine::CollectDebugLines(*physics))
                reg.AddDebugLine(l.from, l.to, Vec4(l.color, 1.0f));
    }
    if (views & DebugNavmesh) {
        if (auto* nav = world.GetSystem<Engine::NavigationWorld>()) {
            Engine::NavDebugDraw dd;
            // Without a mesh the agents are still drawn.
            if (const Engine::NavMesh* mesh = nav->GetNavMesh()) dd.AddMesh(*mesh);
            dd.AddAgents(*nav);
            // Opacity is held to at most a half so that the ground stays visible through the
            // triangles.
            for (const auto& t : dd.triangles)
                reg.AddDebugTriangle(t.a, t.b, t.c, Vec4(Vec3(t.color), std::min(t.color.a, 0.5f)));
            for (const auto& l : dd.lines) reg.AddDebugLine(l.a, l.b, l.color);
        }
    }
    if (views & DebugRoads) {
        const auto& g = Content::City::DefaultCity().graph;
        for (const auto& n : g.nodes) {
            // next is an index into the same list; a value outside it, such as a negative one,
            // draws no line. Two-way stretches are blue, one-way ones orange.
            if (n.next >= 0 && n.next < static_cast<int>(g.nodes.size()))
                reg.AddDebugLine(n.position, g.nodes[static_cast<size_t>(n.next)].position,
                                 n.twoWay ? Vec4(0.2f, 0.8f, 1.0f, 1.0f) : Vec4(1.0f, 0.5f, 0.1f, 1.0f));
        }
        for (const auto& j : g.junctions) {
            // Red marks a junction with signals, white one without; yellow lines lead to its
            // entrances.
            reg.AddDebugSphere(j.position, 1.0f, j.signals ? Vec4(1, 0.2f, 0.2f, 1) : Vec4(1, 1, 1, 1), 12);
            for (const auto& e : j.entrances)
                if (e.node >= 0 && e.node < static_cast<int>(g.nodes.size()))
                    reg.AddDebugLine(j.position, g.nodes[static_cast<size_t>(e.node)].position, Vec4(1, 1, 0, 1));
        }
    }
    (void)reg;
    (void)world;
    (void)views;
}

// Frame-time overlay (F3): frame ms (average and worst of the last second), draw calls, objects.
struct FrameTimes {
    // Holds at most 60 frames, which is one second at 60 frames a second and two at 30.
    std::vector<float> ms;
    // Moves only once the list is full, and then points at the oldest entry: the 61st value
    // replaces slot 0, the 62nd slot 1.
    size_t next = 0;
    void Add(float v) {
        if (ms.size() < 60) ms.push_back(v);
        else ms[next++ % 60] = v;
    }
    // An empty list gives 0 instead of a division by zero.
    float Average() const {
        float s = 0.0f;
        for (float v : ms) s += v;
        return ms.empty() ? 0.0f : s / static_cast<float>(ms.size());
    }
    // On an empty list max_element returns the end, which must not be read.
    float Worst() const { return ms.empty() ? 0.0f : *std::max_element(ms.begin(), ms.end()); }
};

}  // namespace

// Returns 0 after a normal run, 3 when no renderer could be made and 4 when the screenshot asked
// for by the options could not be written. The lambdas below refer to local variables, so none of
// them may be kept past the return.
int RunWindowed(const WindowOptions& o, Engine::World& world, const WindowHooks& hooks) {
    Engine::RendererOptions ro;
    ro.title = o.title;
    ro.width = o.width;
    ro.height = o.height;
    ro.fullscreen = o.fullscreen;
    ro.hidden = o.hidden;
    ro.vsync = o.vsync;
    std::string why;
    std::unique_ptr<Engine::Renderer> renderer = Engine::Renderer::Create(ro, &why);
    if (!renderer) return 3;  // logged by Create
    Engine::EventPump pump(*renderer);

    Engine::PreferenceStore& store = Engine::PreferenceStore::Instance();
    // A cap from the options wins over the stored one; without either it is 60.
    int cap = NormaliseCap(o.frameCap > 0 ? o.frameCap : store.GetInt(FrameRateCapKey, 60));
    // Stored as well, so a cap given once also holds for later runs that give none.
    if (o.frameCap > 0) store.SetInt(FrameRateCapKey, cap);

    const std::string dataDir = Engine::ResolveDataDirectory(o.dataDir);
    Engine::TouchControls& kit = Engine::TouchControls::Of(world);
    // A negative value means the option was not given, and the stored setting stays. A given one
    // is stored first and then read back like any other.
    if (o.touchControlsAlwaysShown >= 0) store.SetInt(TouchControlsAlwaysShownKey, o.touchControlsAlwaysShown);
    kit.SetOnScreenControlsAlwaysShown(store.GetInt(TouchControlsAlwaysShownKey, 0) != 0);
    Engine::InputBindings bindings;
    bindings.Load(dataDir);
    // A binding to a control the game does not have is a mistake in the file: say so at load.
    for (const Engine::ButtonBinding& b : bindings.buttons)
        if (!kit.IsDeclaredButton(b.control))
            Engine::Log::Error("Input bindings: '{}' is not a control of the game; its keys do nothing.", b.control);
    for (const Engine::AxisBinding& a : bindings.axes)
        if (!kit.IsDeclaredAxis(a.control))
            Engine::Log::Error("Input bindings: '{}' is not a control axis of the game; its keys do nothing.",
                               a.control);
    Engine::KeyboardMouseSource keyboard(kit, bindings);
    // One source per connected pad, by the pad's id; PadAdded creates it and PadRemoved takes it
    // away.
    std::map<int, std::unique_ptr<Engine::GamepadSource>> pads;
    Engine::UiSystem& ui = Engine::UiSystem::Of(world);
    Engine::Font& font = ui.GetFont();

    // Needs both a file and a frame number above 0. Such a run uses a fixed time step, does not
    // sleep and ends after its picture.
    const bool screenshotRun = !o.screenshotFile.empty() && o.screenshotAt > 0;
    bool running = true, focused = true, fullscreen = o.fullscreen;
    bool showHelp = o.showHelp, showStats = o.showFrameStats, screenshotNow = false;
    unsigned debugViews = o.debugViews & (DebugPhysics | DebugNavmesh | DebugRoads);
    bool cursorShown = true;
    float mutedVolume = -1.0f;  // the master volume before the focus was lost; < 0 while not muted
    int frame = 0;
    int rc = 0;
    FrameTimes times;
    Clock::time_point last = Clock::now();
    const Engine::OnScreenControls& onScreen = Engine::OnScreenControls::Of(world);
    std::string helpText;
    // Read once for the whole run, unlike the window size, which is read each frame.
    const float dpi = renderer->DisplayDpi();

    // The developer console: typed lines run between frames, through the same commands as scripts.
    Engine::ConsoleOverlay console;
    console.onOpenChanged = [&](bool open) {
        pump.SetTextInput(open);
        if (open) keyboard.OnFocusLost();  // keys held when it opened must not stay down in the game
    };
    // Every command's results show here, also those of --exec and of a replayed script's `cmd` lines.
    Engine::Console::SetResultListener([&console](std::string_view origin, const Engine::ConsoleResult& r) {
        // Lines typed in the console show their results bare; others carry their origin, as in
        // "--exec: ".
        const std::string from = origin == "console" ? std::string() : std::string(origin) + ": ";
        for (const std::string& out : r.output) console.AddLine(from + out, Engine::ConsoleOverlay::LineKind::Output);
        if (!r.ok) console.AddLine(from + r.ErrorLine(), Engine::ConsoleOverlay::LineKind::Error);
    });
    console.onSubmit = [&](const std::string& line) {
        // The results reach the overlay through the listener set above, so the returned list is
        // not needed.
        Engine::Console::Execute(world, line, "console");
        if (hooks.consoleLineRun) hooks.consoleLineRun(line);
    };
    console.AddLine("Developer console: 'help' lists the commands; ` or Escape closes.",
                    Engine::ConsoleOverlay::LineKind::Output);
    console.SetOpen(o.showConsole);
    // Runs after the listener is set, so that its results are shown, and before the first tick.
    if (!o.exec.empty()) Engine::Console::Execute(world, o.exec, "--exec");

    auto setFocus = [&](bool on) {
        // Repeated events for the same state do nothing, so the hook hears of real changes only.
        if (on == focused) return;
        focused = on;
        if (!on) keyboard.OnFocusLost();  // keys held while the focus left would otherwise stay down
        if (auto* audio = world.GetSystem<Engine::AudioSystem>()) {
            // The negative check keeps the saved volume from being overwritten by the muted 0.
            if (!on && mutedVolume < 0.0f) {
                mutedVolume = audio->MasterVolume();
                audio->SetMasterVolume(0.0f);
            } else if (on && mutedVolume >= 0.0f) {
                audio->SetMasterVolume(mutedVolume);
                mutedVolume = -1.0f;
            }
        }
        if (!on) store.Commit();  // pausing is a commit point
        if (hooks.focusChanged) hooks.focusChanged(on);
        last = Clock::now();  // the time away is not game time
    };

    while (running) {
        Clock::time_point frameStart = Clock::now();
        const int w = renderer->Width(), h = renderer->Height();
        // The frame and its screen size are set up before the polling, so this frame's events meet
        // the current size.
        kit.BeginFrame();
        kit.SetScreen(w, h, dpi);
        ui.SetScreenSize(Vec2(static_cast<float>(w), static_cast<float>(h)));

        Engine::WindowEvent e;
        while (pump.Poll(e)) {
            using T = Engine::WindowEvent::Type;
            switch (e.type) {
                case T::Quit: running = false; break;
                case T::FocusLost: setFocus(false); break;
                case T::FocusGained: setFocus(true); break;
                case T::Resized: break;  // sizes are read each frame
                case T::TextInput: console.OnText(e.text); break;
                case T::KeyDown:
                case T::KeyUp: {
                    bool down = e.type == T::KeyDown;
                    // The console sees a key press first; one it uses goes no further.
                    if (down && console.OnKeyDown(e.key)) continue;
                    if (console.IsOpen()) continue;  // key-ups too: the game saw no press
                    // Repeats are left out so that a held F1 does not flicker. The continue
                    // statements go on to the next event, so these presses do not reach the game.
                    if (down && !e.repeat) {
                        switch (e.key) {
                            case Engine::Key::F1: showHelp = !showHelp; continue;
                            case Engine::Key::F3: showStats = !showStats; continue;
                            case Engine::Key::F4:
                                cap = cap == 60 ? 30 : 60;
                                store.SetInt(FrameRateCapKey, cap);
                                Engine::Log::Info("Frame rate capped at {}.", cap);
                                continue;
                            case Engine::Key::F5: debugViews ^= DebugPhysics; continue;
                            case Engine::Key::F6: debugViews ^= DebugNavmesh; continue;
                            case Engine::Key::F7: debugViews ^= DebugRoads; continue;
                            case Engine::Key::F11:
                                fullscreen = !fullscreen;
                                renderer->SetFullscreen(fullscreen);
                                continue;
                            case Engine::Key::F12: screenshotNow = true; continue;
                            default: break;
                        }
                    }
                    // The game gets one press and one release, without the repeats in between.
                    if (!e.repeat) keyboard.OnKey(e.key, down);
                    break;
                }
                case T::MouseDown:
                case T::MouseUp:
                    keyboard.OnMouseButton(e.mouseButton, e.type == T::MouseDown, e.position);
                    // The left button alone acts as a UI pointer, under a finger id of its own
                    // beside the touch fingers.
                    if (e.mouseButton == Engine::MouseButton::Left) {
                        if (e.type == T::MouseDown) ui.PointerDown(Engine::TouchControls::MouseFingerId, e.position);
                        else ui.PointerUp(Engine::TouchControls::MouseFingerId, e.position);
                    }
                    break;
                case T::MouseMove:
                    keyboard.OnMouseMove(e.position, e.delta);
                    ui.PointerMove(Engine::TouchControls::MouseFingerId, e.position);
                    break;
                case T::MouseWheel: break;
                case T::TouchDown:
                    kit.TouchBegan(e.finger, e.position);
                    ui.PointerDown(e.finger, e.position);
                    break;
                case T::TouchMove:
                    kit.TouchMoved(e.finger, e.position);
                    ui.PointerMove(e.finger, e.position);
                    break;
                case T::TouchUp:
                    kit.TouchEnded(e.finger, e.position, e.cancelled);
                    // A cancelled touch is not reported to the UI as a release, which could count
                    // as a tap.
                    if (e.cancelled) ui.PointerCancel(e.finger);
                    else ui.PointerUp(e.finger, e.position);
                    break;
                case T::PadAdded: pads[e.pad] = std::make_unique<Engine::GamepadSource>(kit, bindings); break;
                case T::PadRemoved:
                    if (auto it = pads.find(e.pad); it != pads.end()) {
                        // Told before it is erased, while the source still exists.
                        it->second->OnDisconnected();
                        pads.erase(it);
                    }
                    break;
                case T::PadButtonDown:
                case T::PadButtonUp:
                    // find, not operator[], which would insert a null pointer for an unknown pad.
                    // Events of such a pad are dropped.
                    if (auto it = pads.find(e.pad); it != pads.end())
                        it->second->OnButton(e.padButton, e.type == T::PadButtonDown);
                    break;
                case T::PadAxis:
                    if (auto it = pads.find(e.pad); it != pads.end()) it->second->OnAxis(e.padAxis, e.value);
                    break;
            }
        }
        // A quit leaves at once, without another tick or picture.
        if (!running) break;

        Clock::time_point now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A fixed step makes the picture independent of the machine's speed: at a cap of 60, frame
        // 120 is always 2 s into the game.
        if (screenshotRun) dt = 1.0f / static_cast<float>(cap);
        // After a stall of 3 s the game moves on by 0.25 s, not by one huge step; the lower bound
        // keeps the step above zero.
        dt = std::clamp(dt, 0.0001f, 0.25f);

        // frame counts ticks, not pictures, so maxFrames and screenshotAt stand still while the
        // focus is away.
        if (focused) {
            if (hooks.beforeTick) hooks.beforeTick(world);
            world.Tick(dt);
            ++frame;
        }
        if (hooks.beforeDraw) hooks.beforeDraw(world, *renderer);
        if (debugViews) AddDebugViews(world, debugViews);

        // UI first (the game's panels), then our own desktop overlays on top.
        Engine::OverlayBatch& ov = renderer->Overlay();
        ov.AddUiDrawList(ui.BuildDrawList(), font, static_cast<float>(h));
        if (showStats) {
            const Engine::FrameStats& st = renderer->Stats();  // the previous frame's
            std::string text = fmt::format(
                "{:.1f} ms (worst {:.1f})  cap {}\n{} draw calls  {} objects  {} culled  {} tris", times.Average(),
                times.Worst(), cap, st.drawCalls + st.overlayDrawCalls, st.objects, st.culled, st.triangles);
            // Without a loaded font no text can be seen, so the box shrinks to nothing too.
            Vec2 size = font.Loaded() ? Vec2(460.0f, 60.0f) : Vec2(0.0f);
            ov.AddRect(Vec2(8.0f, 8.0f), size, Vec4(0, 0, 0, 0.6f));
            ov.AddText(&font, text, Vec2(14.0f, 12.0f), 18.0f, Vec4(1, 1, 0.6f, 1));
        }
        if (showHelp) {
            helpText = HelpText(bindings, onScreen);  // what works changes with the hero's mode
            // Below the frame times when they show: 8 to their top, 60 for their height and 8 of
            // space make 76.
            float top = showStats ? 76.0f : 8.0f;
            // The last line has no newline after it, hence the 1.
            int lines = 1 + static_cast<int>(std::count(helpText.begin(), helpText.end(), '\n'));
            float lineH = font.Loaded() ? font.LineHeight(Engine::Font::QuantizeSize(16.0f)) : 0.0f;
            // Leaves 8 pixels free on both sides, up to 720 wide: a 640 window gives 624. The
            // extra 12 are 6 above and 6 below the text, so three lines of 20 give 72.
            ov.AddRect(Vec2(8.0f, top),
                       Vec2(std::min(static_cast<float>(w) - 16.0f, 720.0f), lineH * static_cast<float>(lines) + 12.0f),
                       Vec4(0, 0, 0, 0.7f));
            ov.AddText(&font, helpText, Vec2(14.0f, top + 6.0f), 16.0f, Vec4(1, 1, 1, 1));
        }
        Engine::DrawConsoleOverlay(ov, &font, console, static_cast<float>(w), static_cast<float>(h));
        // Added last, so it dims the panels and the console as well.
        if (!focused) ov.AddRect(Vec2(0.0f), Vec2(static_cast<float>(w), static_cast<float>(h)), Vec4(0, 0, 0, 0.35f));

        Engine::RenderRegistry& registry = Engine::RenderRegistry::Of(world);
        // The window is told only when the wish changes, not each frame.
        if (registry.cursorVisible != cursorShown) {
            cursorShown = registry.cursorVisible;
            renderer->SetCursorVisible(cursorShown);
        }
        renderer->Render(world);

        // Stands between Render and Present, so the pixels read are those of the frame just drawn.
        if (screenshotNow || (screenshotRun && frame == o.screenshotAt)) {
            std::string path = screenshotNow ? ScreenshotPath(dataDir) : o.screenshotFile;
            std::error_code ec;
            std::filesystem::path parent = std::filesystem::path(path).parent_path();
            // A bare file name has no folder to create. The error code variant does not throw; a
            // missing folder shows up in the write below.
            if (!parent.empty()) std::filesystem::create_directories(parent, ec);
            // A failed F12 shot leaves the exit code alone; a failed one from the options sets 4.
            if (renderer->ReadPixels().WritePng(path)) Engine::Log::Info("Screenshot written to '{}'.", path);
            else if (!screenshotNow) rc = 4;
            // The screenshot run ends after its picture, written or not.
            if (!screenshotNow) running = false;
            screenshotNow = false;
        }
        renderer->Present();
        if (registry.quitRequested) running = false;
        // 0 means no limit.
        if (o.maxFrames > 0 && frame >= o.maxFrames) running = false;

        // Taken before the sleep below, so the overlay shows the time the frame took and not the
        // distance between frames.
        float frameMs = std::chrono::duration<float, std::milli>(Clock::now() - frameStart).count();
        times.Add(frameMs);
        if (screenshotRun) continue;  // as fast as it goes
        // Unfocused: a few frames a second keep the window alive without burning a core.
        auto budget = std::chrono::duration<float>(focused ? 1.0f / static_cast<float>(cap) : 0.1f);
        // Counted from the start of the frame, so the work is part of the budget: at 60 a frame
        // has 16.7 ms, and 5 ms of work leave 11.7 to sleep. A frame over its budget gives a time
        // in the past, and sleep_until returns at once.
        auto end = frameStart + std::chrono::duration_cast<Clock::duration>(budget);
        if (!o.vsync || !focused) std::this_thread::sleep_until(end);
    }
    // The window was closed while the focus was away: this puts the master volume back and tells
    // the hook.
    if (mutedVolume >= 0.0f) setFocus(true);
    // The listener refers to the local console, so it has to go before this function returns.
    Engine::Console::SetResultListener(nullptr);
    // Writes settings changed since the last commit, such as a cap switched with F4.
    store.Commit();
    return rc;
}

}  // namespace App::Main
