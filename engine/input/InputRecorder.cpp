/*
 * Turns the kit's current state into script lines by comparing it with what the previous capture
 * saw. CaptureFrame writes the differences, stores the new values for the next comparison and then
 * advances the frame counter. RecordCommand shares that counter, so a command lands in the frame
 * whose capture comes next. Lines therefore leave here already in frame order, which
 * InputScript::Parse and InputPlayer depend on.
 */
#include "engine/input/InputRecorder.h"

#include "engine/input/TouchControls.h"

namespace Engine {

InputRecorder::InputRecorder(const TouchControls& k) : kit(&k) {}

void InputRecorder::Add(InputScriptLine line) {
    // Overwrites whatever frame the caller set, so the counter alone decides the order of lines.
    line.frame = frame;
    script.lines.push_back(std::move(line));
}

void InputRecorder::RecordCommand(std::string commandLine) {
    // A command takes one line of the script, and a line break inside it would start a second,
    // broken one. The parts are joined without a space: "a\nb" is stored as "ab".
    std::erase_if(commandLine, [](char c) { return c == '\n' || c == '\r'; });
    // Parse rejects a cmd line with no command, so a blank one is not recorded.
    if (commandLine.find_first_not_of(" \t") == std::string::npos) return;
    InputScriptLine l;
    l.kind = InputScriptLine::Kind::Command;
    l.name = std::move(commandLine);
    Add(std::move(l));
}

void InputRecorder::CaptureFrame() {
    if (static_cast<int>(kit->LastDevice()) != device) {
        device = static_cast<int>(kit->LastDevice());
        InputScriptLine l;
        l.kind = InputScriptLine::Kind::Device;
        l.name = std::string(InputSourceName(kit->LastDevice()));
        Add(std::move(l));
    }
    // A change in one metric writes all three, because a screen line carries the full set. It
    // comes ahead of the frame's touches, so a replay sets the size before it feeds their
    // positions.
    if (kit->ScreenWidth() != width || kit->ScreenHeight() != height || kit->ScreenDpi() != dpi) {
        width = kit->ScreenWidth();
        height = kit->ScreenHeight();
        dpi = kit->ScreenDpi();
        InputScriptLine l;
        l.kind = InputScriptLine::Kind::Screen;
        l.id = width;
        l.id2 = height;
        l.value = dpi;
        Add(std::move(l));
    }
    // Edges in the order they must be replayed: a button held before the frame first goes up, then down
    // again (a re-press); one not held goes down, then up (a tap shorter than a frame).
    auto edges = [&](InputScriptLine::Kind kind, const std::string& name, bool wasHeld, bool isHeld, bool down,
                     bool up) {
        auto emit = [&](bool value) {
            InputScriptLine l;
            l.kind = kind;
            l.name = name;
            l.value = value ? 1.0f : 0.0f;
            Add(std::move(l));
        };
        // A key held before and after the frame, but with up set, gives 0 then 1, even if no down
        // was reported. Comparing held alone would lose that re-press.
        if (wasHeld) {
            if (up || !isHeld) emit(false);
            if (down || (isHeld && up)) emit(true);
        } else {
            // Held without a down edge still counts as a press, which covers a button already down
            // at the first capture. A quick tap, with down and up set and held false, gives 1 then
            // 0.
            if (down || isHeld) emit(true);
            if (up && !isHeld) emit(false);
        }
    };
    for (size_t i = 1; i < keysHeld.size(); ++i) {
        const auto st = kit->GetKeyState(static_cast<Key>(i));
        if (!st.held && !st.down && !st.up && !keysHeld[i]) continue;
        edges(InputScriptLine::Kind::Key, std::string(KeyName(static_cast<Key>(i))), keysHeld[i], st.held, st.down,
              st.up);
        keysHeld[i] = st.held;
    }
    kit->ForEachButton([&](const std::string& name, const TouchControls::ButtonState& b) {
        auto it = held.find(name);
        const bool was = it != held.end() && it->second;
        if (!was && !b.held && !b.down && !b.up) return;
        edges(InputScriptLine::Kind::Button, name, was, b.held, b.down, b.up);
        held[name] = b.held;
    });
    kit->ForEachAxis([&](const std::string& name, float value) {
        auto it = axisValues.find(name);
        // An axis not seen before counts as 0, so one that rests at 0 adds no line. Going 0, 0.5,
        // 0.5, 0 adds two lines: 0.5 and then 0.
        const float was = it == axisValues.end() ? 0.0f : it->second;
        if (value == was) return;
        InputScriptLine l;
        l.kind = InputScriptLine::Kind::Axis;
        l.name = name;
        l.value = value;
        Add(std::move(l));
        axisValues[name] = value;
    });
    for (const Touch& t : kit->Touches()) {
        if (t.phase == TouchPhase::Stationary) continue;
        InputScriptLine l;
        l.kind = InputScriptLine::Kind::Touch;
        l.id = t.fingerId;
        l.phase = t.phase;
        l.position = t.position;
        Add(std::move(l));
    }
    ++frame;
    script.length = frame;  // quiet frames at the end still count
}

}  // namespace Engine
