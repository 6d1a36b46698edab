/*
 * Checks that input captured frame by frame can be written as text, parsed and played into a fresh
 * TouchControls with the same state hash in every frame. Session() drives keyboard, gamepad and
 * touch events into one kit, the widgets turn touches into buttons and axes, and InputRecorder
 * captures the result; InputPlayer then feeds the parsed script to a second kit. A live frame has
 * a fixed order: BeginFrame, events, widget update, capture, hash. The other tests parse literal
 * or hand-built scripts and check the kept lines, the error counts and the log.
 */
#include "engine/core/Log.h"
#include "engine/input/GamepadSource.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyboardMouseSource.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>

namespace Engine {
namespace {

// A session that mixes every source: keys, mouse look, a gamepad, the on-screen joystick and buttons,
// taps shorter than a frame, re-presses, a screen resize and device switches.
std::vector<std::function<void(KeyboardMouseSource&, GamepadSource&, TouchControls&)>> Session() {
    using KM = KeyboardMouseSource;
    using GP = GamepadSource;
    using TC = TouchControls;
    // Each element is the input of one frame, so the order is the timeline and an empty lambda is
    // a frame with no events.
    return {
        [](KM&, GP&, TC& kit) { kit.SetScreen(1280, 720, 160.0f); },
        [](KM& k, GP&, TC&) { k.OnKey(Key::W, true); },
        [](KM& k, GP&, TC&) {
            // Press and release fall in one frame, so the end state alone would not show that the
            // key was used.
            k.OnKey(Key::Space, true);
            k.OnKey(Key::Space, false);
        },
        [](KM& k, GP&, TC&) {
            k.OnMouseButton(MouseButton::Right, true, {10, 10});
            k.OnMouseMove({12, 10}, {2.5f, -1.0f});
        },
        [](KM& k, GP&, TC&) {
            // One third has no finite decimal form; the replay matches only if the text keeps
            // enough digits to restore the same float.
            k.OnMouseMove({13, 11}, {1.0f / 3.0f, 1.0f});
        },
        [](KM& k, GP&, TC&) {
            k.OnMouseButton(MouseButton::Right, false, {13, 11});
            k.OnKey(Key::W, false);
        },
        [](KM&, GP& p, TC&) {
            p.OnAxis(GamepadAxis::LeftX, 0.731f);
            p.OnButton(GamepadButton::A, true);
        },
        [](KM&, GP& p, TC&) {
            // The button is held both before and after this frame, so comparing held states
            // between frames would miss the release and the new press.
            p.OnButton(GamepadButton::A, false);
            p.OnButton(GamepadButton::A, true);
        },
        [](KM&, GP& p, TC&) {
            p.OnAxis(GamepadAxis::LeftX, 0.0f);
            p.OnButton(GamepadButton::A, false);
        },
        [](KM&, GP&, TC& kit) {
            kit.TouchBegan(1, {150.0f, 150.0f});
        },
        [](KM&, GP&, TC& kit) {
            kit.TouchMoved(1, {190.0f, 170.0f});
            // Finger 2 lands inside the AttackButton rectangle while finger 1 is still on the
            // joystick, so two widgets hold touches at once.
            kit.TouchBegan(2, {1100.0f, 100.0f});
        },
        [](KM&, GP&, TC& kit) {
            kit.TouchMoved(1, {260.0f, 150.0f});
            kit.TouchEnded(2, {1100.0f, 100.0f});
        },
        [](KM&, GP&, TC&) {},
        [](KM&, GP&, TC& kit) {
            // The last argument ends the touch as cancelled. Finger 3 begins and ends in this
            // frame, so its Ended phase only shows in the next one.
            kit.TouchEnded(1, {260.0f, 150.0f}, true);
            kit.TouchBegan(3, {5, 5});
            kit.TouchEnded(3, {5, 5});
        },
        [](KM& k, GP&, TC& kit) {
            kit.SetScreen(1920, 1080, 320.0f);
            k.OnKey(Key::C, true);
        },
        [](KM& k, GP&, TC&) {
            k.OnMouseButton(MouseButton::Left, true, {1200, 50});
        },
        [](KM& k, GP&, TC&) {
            k.OnMouseMove({1180, 60}, {-20, 10});
        },
        [](KM& k, GP&, TC&) {
            k.OnMouseButton(MouseButton::Left, false, {1180, 60});
            k.OnKey(Key::C, false);
        },
        [](KM&, GP&, TC&) {},
        [](KM&, GP&, TC&) {},
    };
}

InputBindings SessionBindings() {
    InputBindings b;
    b.buttons = {{"JumpButton", {InputRef::Of(Key::Space), InputRef::Of(GamepadButton::A)}}};
    // VerticalJoystick is bound to keys only, the others to an analogue axis only.
    // HorizontalJoystick is also written by the on-screen joystick, so one axis gets values from
    // two sources.
    b.axes = {{"VerticalJoystick", {InputRef::Of(Key::S)}, {InputRef::Of(Key::W)}, {}},
              {"HorizontalJoystick", {}, {}, {InputRef::Of(GamepadAxis::LeftX)}},
              {"Horizontal", {}, {}, {InputRef::Of(MouseAxis::X)}},
              {"Vertical", {}, {}, {InputRef::Of(MouseAxis::Y)}}};
    return b;
}

TEST(InputReplay, ARecordedSessionReplaysToTheSameKitStateFrameByFrame) {
    TouchControls live;
    InputBindings bindings = SessionBindings();
    // Both sources and the widgets write into the same kit, which is the one the recorder reads.
    KeyboardMouseSource keyboard(live, bindings);
    GamepadSource pad(live, bindings);
    OnScreenControls widgets(live);
    widgets.AddJoystick("LeftJoystick", "HorizontalJoystick", "VerticalJoystick", {200.0f, 150.0f}, 60.0f);
    widgets.AddButton("AttackButton", {{1000.0f, 0.0f}, {1280.0f, 200.0f}});
    InputRecorder recorder(live);
    std::vector<uint64_t> hashes;
    std::vector<std::string> dumps;
    for (auto& step : Session()) {
        live.BeginFrame();
        step(keyboard, pad, live);
        // The widgets must run after the step, because they act on the touches it fed, and before
        // the capture, so that their buttons and axes belong to the same frame.
        widgets.Update();
        recorder.CaptureFrame();
        hashes.push_back(live.StateHash());
        dumps.push_back(live.DumpState());
    }
    // Through text and back, as a replay file would go.
    const std::string text = recorder.Script().ToText();
    InputScript script = InputScript::Parse(text, "session");
    ASSERT_EQ(script.errors, 0) << text;
    // The session closes with two frames without events, and the script's length has to count them
    // too.
    ASSERT_EQ(script.FrameCount(), hashes.size());

    // This kit has no sources, bindings or widgets, so every button, axis and touch must come from
    // the script alone.
    TouchControls replayed;
    InputPlayer player(replayed, std::move(script));
    for (size_t f = 0; f < hashes.size(); ++f) {
        // BeginFrame comes before ApplyFrame, as it came before the events when live; otherwise
        // the down and up edges would fall in other frames.
        replayed.BeginFrame();
        ASSERT_TRUE(player.ApplyFrame());
        EXPECT_EQ(replayed.StateHash(), hashes[f]) << "frame " << f << "\nlive:\n"
                                                   << dumps[f] << "replayed:\n"
                                                   << replayed.DumpState() << "script:\n"
                                                   << text;
    }
    EXPECT_TRUE(player.Finished());
    // Past the last frame the player reports false instead of starting again.
    EXPECT_FALSE(player.ApplyFrame());

    // The comparison catches a drift: without any one line the replay differs from some frame on.
    const InputScript full = InputScript::Parse(text, "session");
    // Replays the whole session once for each dropped line. A line whose loss changes no hash
    // fails the test, so this also shows that the recorder writes no idle lines.
    for (size_t drop = 0; drop < full.lines.size(); ++drop) {
        // The first device line names the device a fresh kit starts with; it is there for replays into
        // a kit that was used before.
        if (full.lines[drop].kind == InputScriptLine::Kind::Device && full.lines[drop].frame == 0) continue;
        // Works on a copy, since the full script is still needed for the next round and for the
        // failure message.
        InputScript damaged = full;
        damaged.lines.erase(damaged.lines.begin() + static_cast<ptrdiff_t>(drop));
        TouchControls kit;
        InputPlayer p(kit, std::move(damaged));
        bool differs = false;
        for (size_t f = 0; f < hashes.size() && !differs; ++f) {
            kit.BeginFrame();
            // The result is ignored here; only the hash decides whether the damaged script
            // drifted.
            p.ApplyFrame();
            differs = kit.StateHash() != hashes[f];
        }
        EXPECT_TRUE(differs) << "line " << drop << ": " << InputScript::FormatLine(full.lines[drop]);
    }
    if (::testing::Test::HasFailure()) std::cerr << text;
}

TEST(InputScript, LinesRoundTripThroughText) {
    const char* text =
        "version 1\n"
        "# a comment\n"
        "0 screen 1280 720 160\n"
        "0 device Gamepad\n"
        "0 button Jump%20Button 1   # trailing comment\n"
        "2 axis HorizontalJoystick -0.333333343\n"
        "2 key LeftShift 1\n"
        "3 touch 4 moved 10.5 -2\n"
        "9 end\n";
    InputScript s = InputScript::Parse(text, "t");
    ASSERT_EQ(s.errors, 0);
    // Screen, device, button, axis, key and touch are kept; the version, comment and end lines are
    // not stored as input lines.
    ASSERT_EQ(s.lines.size(), 6u);
    // In the text %20 stands for a space, because a bare space would split the name into two
    // fields.
    EXPECT_EQ(s.lines[2].name, "Jump Button");
    // Compared exactly: nine significant digits are enough to bring back any float.
    EXPECT_EQ(s.lines[3].value, -0.333333343f);
    // The end line gives the number of frames, not the last one: 9 means frames 0 to 8, although
    // the last input is in frame 3.
    EXPECT_EQ(s.FrameCount(), 9u);
    InputScript again = InputScript::Parse(s.ToText(), "again");
    ASSERT_EQ(again.errors, 0);
    ASSERT_EQ(again.lines.size(), s.lines.size());
    for (size_t i = 0; i < s.lines.size(); ++i)
        EXPECT_EQ(InputScript::FormatLine(again.lines[i]), InputScript::FormatLine(s.lines[i]));
    EXPECT_EQ(again.FrameCount(), 9u);
}

TEST(InputScript, BadLinesAreReportedWithTheirNumberAndSkipped) {
    const char* text =
        "0 button JumpButton 1\n"
        "x button JumpButton 0\n"
        "1 button JumpButton 2\n"
        "1 axis Horizontal nan\n"
        "1 key NoSuchKey 1\n"
        "1 touch 1 stationary 0 0\n"
        "1 wobble a b\n"
        "5 button JumpButton 0\n"
        "4 button JumpButton 1\n";
    LogCapture log;
    InputScript s = InputScript::Parse(text, "bad.txt");
    EXPECT_EQ(s.errors, 7);
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[1].frame, 5u);
    // Line numbers in messages count from 1.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.txt:2:"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.txt:9: frame number goes backwards"));
}

TEST(InputScript, ADamagedFileLogsTheFirstBadLinesAndOneSummary) {
    std::string text = "0 button JumpButton 1\n";
    // The hex escape stops before the g, which is no hex digit, so each line starts with a control
    // byte and ends with byte 0xff.
    for (int i = 0; i < 5000; ++i) text += "\x01garbage \xff\n";
    LogCapture log;
    InputScript s = InputScript::Parse(text, "damaged.txt");
    EXPECT_EQ(s.errors, 5000);
    EXPECT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), InputScript::MaxLoggedErrors + 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged.txt:2:"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged.txt:21:"));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "damaged.txt:22:"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged.txt: 5000 bad lines in all; 4980 more not shown"));
}

// The latest frame a line may have writes back an "end" line one past it, and that reads back too.
TEST(InputScript, TheLatestFrameWritesBackAnEndLineThatReadsBack) {
    // An input line may name MaxFrame at most, while an end line may name MaxFrame + 1, because it
    // holds a count. Without that extra one, a script using the latest frame could not be read
    // back.
    const std::string latest = std::to_string(InputScript::MaxFrame);
    const std::string past = std::to_string(InputScript::MaxFrame + 1);
    const std::string farPast = std::to_string(InputScript::MaxFrame + 2);
    struct Case {
        std::string text;
        int errors;
        uint64_t frames;
    } const cases[] = {
        {latest + " device Touch\n", 0, InputScript::MaxFrame + 1},
        {latest + " button JumpButton 1\n" + past + " end\n", 0, InputScript::MaxFrame + 1},
        {past + " button JumpButton 1\n", 1, 0},
        {farPast + " end\n", 1, 0},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const InputScript s = InputScript::Parse(c.text, "latest");
        EXPECT_EQ(s.errors, c.errors);
        EXPECT_EQ(s.FrameCount(), c.frames);
        // The rejected cases go through this as well: a script left with no lines must still write
        // text that parses without errors to zero frames.
        const InputScript again = InputScript::Parse(s.ToText(), "written back");
        EXPECT_EQ(again.errors, 0) << s.ToText();
        EXPECT_EQ(again.FrameCount(), s.FrameCount());
        EXPECT_EQ(again.lines.size(), s.lines.size());
    }
}

TEST(InputScript, FilesSaveAndLoadAndAMissingFileIsReported) {
    const auto dir = std::filesystem::temp_directory_path() / "sc_input_script_test";
    std::filesystem::create_directories(dir);
    InputScript s;
    s.lines.push_back({3, InputScriptLine::Kind::Button, "VehicleButton", 1.0f});
    // The length outlasts the last line: frame 3 alone would give 4 frames, so reading back 10
    // shows that the length was saved.
    s.length = 10;
    const std::string path = (dir / "run.input").string();
    ASSERT_TRUE(s.SaveFile(path));
    InputScript back = InputScript::LoadFile(path);
    EXPECT_TRUE(back.loaded);
    EXPECT_EQ(back.errors, 0);
    EXPECT_EQ(back.FrameCount(), 10u);
    // Created after the good load, so the single error counted below belongs to the missing file.
    LogCapture log;
    InputScript missing = InputScript::LoadFile((dir / "nope.input").string());
    EXPECT_FALSE(missing.loaded);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    std::filesystem::remove_all(dir);
}

TEST(InputScript, CommandLinesKeepTheirTextAndReachTheSinkInTheirPlace) {
    const char* text =
        "0 button JumpButton 1\n"
        "0 cmd give money 100; teleport 1 2 3   \n"
        "1 cmd pref 'a # b' string \"x y\"  # a comment the console drops\n"
        "2 cmd\n"
        "2 cmd    # only a comment\n"
        "3 button JumpButton 0\n"
        "4 end\n";
    LogCapture log;
    InputScript s = InputScript::Parse(text, "walk.txt");
    // A command that is empty and one that holds only a comment both count as errors.
    EXPECT_EQ(s.errors, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "walk.txt:4: expected \"<frame> cmd <command>\""));
    ASSERT_EQ(s.lines.size(), 4u);
    EXPECT_EQ(s.lines[1].kind, InputScriptLine::Kind::Command);
    // Trailing spaces are dropped but the semicolon stays, so the two commands reach the sink as
    // one string.
    EXPECT_EQ(s.lines[1].name, "give money 100; teleport 1 2 3");
    // Other kinds of line end at a #, but a command keeps it, since it may stand inside quotes as
    // it does here.
    EXPECT_EQ(s.lines[2].name, "pref 'a # b' string \"x y\"  # a comment the console drops");
    EXPECT_EQ(s.lines[2].sourceLine, 3);
    InputScript again = InputScript::Parse(s.ToText(), "again");
    ASSERT_EQ(again.lines.size(), 4u);
    EXPECT_EQ(again.lines[1].name, s.lines[1].name);

    TouchControls kit;
    // The script is moved into the player, so the sink gets the file name from the script passed
    // to it, not from s.
    InputPlayer player(kit, std::move(s));
    std::vector<std::string> seen;
    player.SetCommandSink([&](const InputScriptLine& l, const InputScript& sc) {
        // The button of the same frame was applied first: lines apply in file order.
        seen.push_back(sc.source + ":" + std::to_string(l.sourceLine) +
                       (kit.GetButton("JumpButton") ? " held " : " up ") + l.name);
    });
    kit.BeginFrame();
    player.ApplyFrame();
    // "held" shows the order: had the command run before the button line of frame 0, it would read
    // "up".
    EXPECT_EQ(seen, (std::vector<std::string>{"walk.txt:2 held give money 100; teleport 1 2 3"}));
    kit.BeginFrame();
    player.ApplyFrame();
    EXPECT_EQ(seen.size(), 2u);

    InputRecorder recorder(kit);
    recorder.RecordCommand("timescale 0.5\n");
    recorder.CaptureFrame();
    ASSERT_FALSE(recorder.Script().lines.empty());
    // The line break is stripped, and the frame is 0 although the kit has already run two frames:
    // the recorder counts from its own first capture.
    EXPECT_EQ(InputScript::FormatLine(recorder.Script().lines[0]), "0 cmd timescale 0.5");
}

}  // namespace
}  // namespace Engine
