#pragma once
// The windowed run of the game: opens the window, feeds the keyboard, mouse, game controllers and touch
// screen into the touch-controls kit and the UI, runs World::Tick once per frame, draws, and handles the
// desktop keys (F1 help, F3 frame-time overlay, F4 frame cap 30/60, F5-F7 debug views, F11 fullscreen,
// F12 screenshot, backquote the developer console). Losing the window focus pauses the game (no frame runs) and mutes
// its sound; regaining it restores both as they were.
#include <functional>
#include <string>

namespace Engine {
class World;
class Renderer;
}  // namespace Engine

namespace App::Main {

struct WindowOptions {
    int width = 1280;  // window size, screen units
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;  // no visible window (tests)
    bool vsync = false;
    int frameCap = 0;     // 30 or 60; 0 = the saved setting ("FrameRateCap", default 60)
    std::string dataDir;  // the player's data folder (F12 screenshots go to its screenshots/)
    std::string title = "Small City";
    // --screenshot FILE --screenshot-at N: write frame N (1 = the first frame) to FILE and exit. Frames
    // then run with a fixed length of 1 / frame cap, so frame N shows the same moment on every machine.
    std::string screenshotFile;
    int screenshotAt = 0;
    int maxFrames = 0;            // stop after this many frames (0 = until the window closes)
    bool showHelp = false;        // start with the F1 help shown
    bool showFrameStats = false;  // start with the F3 overlay shown
    bool showConsole = false;     // start with the developer console open
    std::string exec;             // console commands run before the first frame (their results show in it)
    unsigned debugViews = 0;      // start with debug views on: 1 physics shapes, 2 navmesh, 4 road graph
    // 1: the on-screen controls stay shown whatever device was used last, 0: they show after a touch and
    // hide after a key, the mouse or a game controller; -1: the saved setting (TouchControlsAlwaysShownKey).
    // 0 and 1 are saved.
    int touchControlsAlwaysShown = -1;
};

struct WindowHooks {
    // After the frame's device events reached the kit, before World::Tick (on-screen controls update).
    std::function<void(Engine::World&)> beforeTick;
    // After World::Tick, before drawing: extra overlay drawing or debug lines.
    std::function<void(Engine::World&, Engine::Renderer&)> beforeDraw;
    // The window gained (true) or lost (false) the focus, after the game was paused or resumed.
    std::function<void(bool focused)> focusChanged;
    // A line typed into the developer console, after it ran (between frames, before the next one's
    // beforeTick): the recorder keeps it for the replay.
    std::function<void(const std::string& line)> consoleLineRun;
};

// Returns the process exit code: 0 after a clean quit, 3 when no window or GL context could be made,
// 4 when the screenshot could not be written.
int RunWindowed(const WindowOptions& options, Engine::World& world, const WindowHooks& hooks = {});

// The preference key of the frame cap (30 or 60).
inline constexpr const char* FrameRateCapKey = "FrameRateCap";
// The preference key of the on-screen controls' setting (1 always shown, 0 shown after a touch; default 0).
inline constexpr const char* TouchControlsAlwaysShownKey = "TouchControlsAlwaysShown";

}  // namespace App::Main
