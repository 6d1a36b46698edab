#pragma once
// Records what the kit reads, frame by frame, as an input script. Call CaptureFrame() once per frame after
// the frame's input was fed (and the on-screen widgets updated) and before World::Tick. Each frame adds
// only what changed: button and key edges, axis values, touches that began, moved or ended, the screen
// metrics and the last-used device. Replaying the script (InputPlayer) gives the same kit state in every
// frame. Start recording before any button is held: a button already held at the first capture replays
// as pressed in frame 0.
#include "engine/input/InputScript.h"

#include <array>
#include <map>
#include <string>

namespace Engine {

class TouchControls;

class InputRecorder {
public:
    explicit InputRecorder(const TouchControls& kit);

    void CaptureFrame();
    // A console command run before this frame's capture: replays in the same frame, before its input.
    void RecordCommand(std::string commandLine);
    const InputScript& Script() const { return script; }
    uint64_t FramesCaptured() const { return frame; }

private:
    void Add(InputScriptLine line);

    const TouchControls* kit;
    InputScript script;
    uint64_t frame = 0;
    std::map<std::string, bool, std::less<>> held;
    std::map<std::string, float, std::less<>> axisValues;
    std::array<bool, static_cast<size_t>(Key::Count)> keysHeld{};
    int width = 0, height = 0;
    float dpi = 0.0f;
    int device = -1;
};

}  // namespace Engine
