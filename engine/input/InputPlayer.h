#pragma once
// Plays an input script into the kit as source Script, one frame per ApplyFrame() call (after
// BeginFrame, before World::Tick). While a replay runs, the device sources and the on-screen widgets should
// not write into the kit: the script already carries what they wrote.
#include "engine/input/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Engine {

class TouchControls;

class InputPlayer {
public:
    InputPlayer(TouchControls& kit, InputScript script);

    // Receives the script's `cmd` lines in their place among the frame's lines (the app runs them in the
    // console). Without a receiver they are skipped with a warning.
    using CommandSink = std::function<void(const InputScriptLine& line, const InputScript& script)>;
    void SetCommandSink(CommandSink sink) { commandSink = std::move(sink); }

    // Applies the next frame's lines; false (and nothing applied) once every frame has been played.
    bool ApplyFrame();
    bool Finished() const { return frame >= script.FrameCount(); }
    uint64_t Frame() const { return frame; }  // the frame the next ApplyFrame plays
    const InputScript& Script() const { return script; }

private:
    TouchControls* kit;
    InputScript script;
    CommandSink commandSink;
    size_t next = 0;
    uint64_t frame = 0;
};

}  // namespace Engine
