// Input scripts and input bindings under damaged input: bad lines and entries are skipped with an error,
// what is kept is well-formed, writes back to the same thing, and replays into the kit without harm.
#include "Mutator.h"

#include "engine/core/Log.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputScript.h"
#include "engine/input/TouchControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Sixteen lines, of which the comment, the version and the end line are not kept as events, which
// leaves the 13 that the first test expects. One name carries percent escapes and one line ends in
// a carriage return, so both forms are covered. Changing the sample means changing those counts.
const char* scriptSample =
    "# Small City input script: <frame> <kind> <name> <value...>\n"
    "version 1\n"
    "0 device Touch\n"
    "0 screen 1280 720 160\n"
    "0 button JumpButton 1\n"
    "1 button JumpButton 0\n"
    "3 axis HorizontalJoystick 0.731\n"
    "3 key LeftShift 1\n"
    "4 touch 1 began 150 150\n"
    "5 touch 1 moved 190 170\n"
    "6 button Odd%20Name%25 1\n"
    "7 touch 1 ended 190 170\n"
    "8 device Gamepad\n"
    "9 axis VerticalJoystick -1\n"
    "10 key LeftShift 0\r\n"
    "120 end\n";

// Floats are compared exactly, so writing a script must keep enough digits for a value such as
// 0.731 to read back as the same float.
bool SameLine(const InputScriptLine& a, const InputScriptLine& b) {
    return a.frame == b.frame && a.kind == b.kind && a.name == b.name && a.value == b.value && a.id == b.id &&
           a.id2 == b.id2 && a.phase == b.phase && a.position == b.position;
}

// What every kept line must satisfy, whatever the text was.
void ExpectWellFormed(const InputScript& s) {
    uint64_t last = 0;
    for (const InputScriptLine& l : s.lines) {
        // Frames may repeat but not go back: the sample has three lines at frame 0, while a 4
        // after a 5 fails here. The start value 0 accepts any first frame.
        EXPECT_GE(l.frame, last);
        last = l.frame;
        EXPECT_TRUE(std::isfinite(l.value));
        EXPECT_TRUE(std::isfinite(l.position.x) && std::isfinite(l.position.y));
        using K = InputScriptLine::Kind;
        if (l.kind == K::Button || l.kind == K::Key) {
            EXPECT_TRUE(l.value == 0.0f || l.value == 1.0f);
        }
        if (l.kind == K::Key) {
            // A kept key line must name a key that the lookup knows, since an unknown name counts
            // as an error and its line is dropped.
            EXPECT_TRUE(KeyFromName(l.name).has_value()) << l.name;
        }
        if (l.kind == K::Screen) {
            // For a screen line, id and id2 hold the first two numbers and value the third; a zero
            // in any of them is refused.
            EXPECT_TRUE(l.id >= 1 && l.id2 >= 1 && l.value > 0.0f);
        }
        if (l.kind == K::Touch) {
            // A script cannot state a stationary touch; the parser counts such a line as an error.
            EXPECT_NE(l.phase, TouchPhase::Stationary);
        }
    }
}

}  // namespace

TEST(InputScriptRobustness, TheSampleReadsCleanly) {
    const InputScript s = InputScript::Parse(scriptSample, "sample");
    EXPECT_EQ(s.errors, 0);
    EXPECT_EQ(s.lines.size(), 13u);
    // The last event is at frame 10, so the count of 120 comes from the end line.
    EXPECT_EQ(s.FrameCount(), 120u);
}

TEST(InputScriptRobustness, MutatedScriptsKeepOnlyWellFormedLinesThatWriteBackAndReplay) {
    const std::vector<std::string> cases = Robust::MutatedCases(scriptSample, 0x1A5C01, 200, 1200);
    LogCapture log;
    int withErrors = 0;
    for (size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE("case " + std::to_string(n));
        InputScript s;
        ASSERT_NO_THROW(s = InputScript::Parse(cases[n], "mutated"));
        ExpectWellFormed(s);
        // Every bad line was logged once with the source and its line number, up to the cap and its summary.
        const int logged = std::min(s.errors, InputScript::MaxLoggedErrors) + (s.errors > InputScript::MaxLoggedErrors);
        // The comparison in the expected count adds 1 once the cap is passed. With a cap of 20,
        // for instance, 20 errors give 20 messages, and 35 errors give 20 plus one summary, so 21.
        EXPECT_EQ(log.Count(LogLevel::Error), logged);
        if (s.errors > 0) {
            ++withErrors;
            EXPECT_TRUE(log.Contains(LogLevel::Error, "mutated:"));
        }
        // What was kept writes out and reads back as the same lines, with no error.
        log.Clear();
        // The log was cleared just before, and a different source name keeps messages from this
        // second read apart from those of the first.
        const InputScript again = InputScript::Parse(s.ToText(), "rewritten");
        EXPECT_EQ(again.errors, 0) << s.ToText();
        // The loop below indexes both lists by the length of the first, so a difference in length
        // must stop the test here.
        ASSERT_EQ(again.lines.size(), s.lines.size());
        for (size_t i = 0; i < s.lines.size(); ++i) EXPECT_TRUE(SameLine(again.lines[i], s.lines[i])) << i;
        // Replaying a few frames of it into a kit is harmless.
        TouchControls kit;
        // The script is moved into the player, so every check that reads s has to come before this
        // line.
        InputPlayer player(kit, std::move(s));
        // The bound matters because a damaged frame number can be in the billions; playing until
        // Finished could then run practically without end.
        for (int f = 0; f < 16 && !player.Finished(); ++f) {
            kit.BeginFrame();
            player.ApplyFrame();
        }
        log.Clear();
    }
    // Guards against damage that is too mild: with 1000 cases, at least 251 must contain a bad
    // line.
    EXPECT_GT(withErrors, static_cast<int>(cases.size()) / 4);
}

TEST(InputScriptRobustness, NamedHostileScripts) {
    struct Case {
        const char* name;
        std::string text;
        int errors;
        size_t lines;
    };
    // Each row gives the errors and kept lines expected. Most sit just past a limit:
    // 18446744073709551616 is 2^64, 2147483648 is one more than a 32-bit int holds, and 1e39 is
    // beyond the largest float, about 3.4e38. The row with a NUL passes its length of 16, because
    // a plain literal would end at the NUL. Half escapes and invalid UTF-8 in a name are kept, not
    // refused. The latest allowed frame is 2^34.
    const Case cases[] = {
        {"empty", "", 0, 0},
        {"frame past 64 bits", "18446744073709551616 button A 1\n", 1, 0},
        {"negative frame", "-1 button A 1\n", 1, 0},
        {"axis past float", "0 axis X 1e39\n", 1, 0},
        {"axis NaN", "0 axis X nan\n", 1, 0},
        {"axis infinity", "0 axis X inf\n", 1, 0},
        {"finger past int", "0 touch 2147483648 began 1 1\n", 1, 0},
        {"screen of zero", "0 screen 0 720 160\n", 1, 0},
        {"stationary touch", "0 touch 1 stationary 1 1\n", 1, 0},
        {"unknown key", "0 key NoSuchKey 1\n", 1, 0},
        {"half an escape", "0 button A%2 1\n0 button %ZZ 1\n", 0, 2},
        {"NUL and invalid UTF-8 in a name", std::string("0 button A\0\xFF\xC3 1\n", 16), 0, 1},
        {"only carriage returns", std::string(5000, '\r'), 1, 0},
        {"a million spaces", std::string(1000000, ' '), 0, 0},
        {"frames going backwards", "5 button A 1\n4 button A 0\n", 1, 1},
        {"last frame of all (would wrap the frame count)", "18446744073709551615 button A 1\n", 1, 0},
        {"latest frame allowed", "17179869184 button A 1\n", 0, 1},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputScript s;
        ASSERT_NO_THROW(s = InputScript::Parse(c.text, "hostile"));
        // Exact counts show that a bad line costs only itself: in the backwards case frame 5 is
        // kept and frame 4 is the single error.
        EXPECT_EQ(s.errors, c.errors);
        EXPECT_EQ(s.lines.size(), c.lines);
        ExpectWellFormed(s);
        TouchControls kit;
        InputPlayer player(kit, std::move(s));
        // Four frames are enough to reach the events at frame 0; the script at the latest allowed
        // frame never gets to its event here.
        for (int f = 0; f < 4 && !player.Finished(); ++f) {
            kit.BeginFrame();
            player.ApplyFrame();
        }
    }
}

// Scripts found by fuzzing (kept in the fuzz reproducers): what they keep writes back to a script that
// reads the same, with no error.
TEST(InputScriptRobustness, FoundScriptsWriteBackWhatTheyRead) {
    const char* source = std::getenv("SC_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // Built only after the null check, since a path cannot be made from a null pointer.
    const std::filesystem::path dir = std::filesystem::path(source) / "fuzz" / "reproducers" / "input_script";
    int files = 0;
    LogCapture log;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(e.path().filename().string());
        ++files;
        // Errors in this first read are not checked, as these scripts may hold bad lines; only the
        // rewritten text must read without any.
        const InputScript s = InputScript::LoadFile(e.path().string());
        const InputScript again = InputScript::Parse(s.ToText(), "rewritten");
        EXPECT_EQ(again.errors, 0);
        // An end line after the last event also has to survive the rewrite, which comparing the
        // lines alone would not show.
        EXPECT_EQ(again.FrameCount(), s.FrameCount());
        ASSERT_EQ(again.lines.size(), s.lines.size());
        for (size_t i = 0; i < s.lines.size(); ++i) {
            EXPECT_EQ(again.lines[i].frame, s.lines[i].frame);
            EXPECT_EQ(again.lines[i].kind, s.lines[i].kind);
            EXPECT_EQ(again.lines[i].name, s.lines[i].name);
        }
    }
    // An empty folder would skip the loop and prove nothing.
    EXPECT_GE(files, 1);
}

TEST(InputScriptRobustness, UnreadableFilesAreRefused) {
    LogCapture log;
    const auto dir = std::filesystem::temp_directory_path() / "sc_robust_script";
    std::filesystem::create_directories(dir);
    const InputScript missing = InputScript::LoadFile((dir / "missing.txt").string());
    // A missing file is reported in two ways, through the flag and through the error count, so a
    // caller may test either.
    EXPECT_FALSE(missing.loaded);
    EXPECT_GT(missing.errors, 0);
    const InputScript folder = InputScript::LoadFile(dir.string());  // a folder, not a file
    // On some platforms a folder opens as a stream and fails only when read. Either outcome is
    // accepted; what is ruled out is a load that claims success, has no errors and still produced
    // lines.
    EXPECT_FALSE(folder.loaded && folder.errors == 0 && !folder.lines.empty());
    std::filesystem::remove_all(dir);
}

namespace {

// The tests rely on its shape: three buttons, two axes, no VehicleButton, and a document that is
// still unfinished after its first 100 characters.
const char* bindingsSample = R"({
  "version": 1, "deadZone": 0.2, "triggerThreshold": 0.5, "mouseSensitivity": 0.05,
  "mouseLookButton": "Right", "mouseAsTouch": true,
  "buttons": { "JumpButton": ["Key:Space", "Pad:A"], "AttackButton": ["Key:F", "Pad:RightTrigger", "Mouse:Left"],
               "kick": ["Key:Q", "Pad:B"] },
  "axes": {
    "HorizontalJoystick": { "negative": ["Key:A"], "positive": ["Key:D"], "analog": ["Pad:LeftX"] },
    "Vertical": { "negative": ["Key:Down"], "positive": ["Key:Up"], "analog": ["-Pad:RightY", "Mouse:Y"] }
  }
})";

// Also called on bindings whose text was refused, so the default values have to satisfy these
// limits too.
void ExpectWellFormed(const InputBindings& b) {
    EXPECT_TRUE(b.deadZone >= 0.0f && b.deadZone <= 0.95f) << b.deadZone;
    EXPECT_TRUE(b.triggerThreshold >= 0.0f && b.triggerThreshold <= 1.0f) << b.triggerThreshold;
    // The two range checks above already fail for NaN and infinity. Sensitivity has no upper
    // limit, so infinity would pass a plain >= 0 and needs its own test.
    EXPECT_TRUE(std::isfinite(b.mouseSensitivity) && b.mouseSensitivity >= 0.0f) << b.mouseSensitivity;
    // Formats a reference and parses it back; a text that no longer parses counts as a failure and
    // is not dereferenced.
    auto roundTrips = [](const InputRef& r) {
        const auto back = ParseInputRef(FormatInputRef(r));
        return back && *back == r;
    };
    for (const ButtonBinding& bb : b.buttons)
        for (const InputRef& r : bb.inputs) EXPECT_TRUE(roundTrips(r)) << FormatInputRef(r);
    for (const AxisBinding& ab : b.axes) {
        // The two directions of an axis take on/off inputs, and the analog list takes only analog
        // ones. A damaged document that puts "Pad:LeftX" under "negative" must not keep it there.
        for (const InputRef& r : ab.negative) EXPECT_TRUE(!r.IsAnalog() && roundTrips(r));
        for (const InputRef& r : ab.positive) EXPECT_TRUE(!r.IsAnalog() && roundTrips(r));
        for (const InputRef& r : ab.analog) EXPECT_TRUE(r.IsAnalog() && roundTrips(r));
    }
}

}  // namespace

TEST(InputBindingsRobustness, MutatedDocumentsGiveWellFormedBindingsOrNone) {
    {
        InputBindings b;
        ASSERT_TRUE(b.ParseText(bindingsSample, "sample.json"));
        EXPECT_EQ(b.buttons.size(), 3u);
        EXPECT_EQ(b.axes.size(), 2u);
    }
    const std::vector<std::string> cases = Robust::MutatedCases(bindingsSample, 0xB1D5, 200, 1200);
    LogCapture log;
    int refused = 0;
    for (size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE("case " + std::to_string(n));
        // A fresh object for each case, so that bindings from an earlier case cannot make a
        // refused one look filled.
        InputBindings b;
        bool ok = false;
        ASSERT_NO_THROW(ok = b.ParseText(cases[n], "mutated.json"));
        if (!ok) {
            ++refused;
            // Refusal is all or nothing: no button or axis read before the fault may remain.
            EXPECT_TRUE(b.buttons.empty() && b.axes.empty());
            EXPECT_GT(log.Count(LogLevel::Error), 0);
        }
        ExpectWellFormed(b);
        // Accepted bindings write out and read back the same.
        if (ok) {
            InputBindings again;
            ASSERT_TRUE(again.ParseText(b.ToJson(), "rewritten.json"));
            // Compares the number of buttons and axes, not their contents; the inputs themselves
            // are checked for round trips in ExpectWellFormed.
            EXPECT_EQ(again.buttons.size(), b.buttons.size());
            EXPECT_EQ(again.axes.size(), b.axes.size());
            EXPECT_EQ(again.mouseLookButton, b.mouseLookButton);
        }
        log.Clear();
    }
    EXPECT_GT(refused, 0);
    // With the line above, this makes sure that both the refused and the accepted branch ran.
    EXPECT_LT(refused, static_cast<int>(cases.size()));
}

TEST(InputBindingsRobustness, MutatedInputNamesParseOrAreRefused) {
    const char* names[] = {"Key:Space", "-Pad:RightY", "Mouse:X", "Pad:LeftTrigger", "Mouse:Middle", "Key:Digit0"};
    Robust::Mutator m(0x17E5);
    for (const char* name : names) {
        for (int i = 0; i < 300; ++i) {
            const std::string text = m.Mutate(name, 2);
            std::optional<InputRef> ref;
            ASSERT_NO_THROW(ref = ParseInputRef(text));
            // A damaged name may be refused without further checks. One that still parses must
            // format to text that gives the same reference, even if that text differs from the
            // damaged input.
            if (ref) {
                const auto back = ParseInputRef(FormatInputRef(*ref));
                ASSERT_TRUE(back) << text;
                EXPECT_EQ(*back, *ref) << text;
            }
        }
    }
}

TEST(InputBindingsRobustness, OversizedOrDamagedUserFileFallsBackToTheAsset) {
    LogCapture log;
    const auto dir = std::filesystem::temp_directory_path() / "sc_robust_bindings";
    std::filesystem::create_directories(dir);
    const std::string path = InputBindings::UserFilePath(dir.string());
    // The added spaces alone fill the size limit, so the sample's own length pushes the file over
    // it. Trailing spaces are valid JSON, which leaves size as the only reason to refuse this
    // text.
    const std::string tooBig = std::string(bindingsSample) + std::string(InputBindings::MaxFileBytes, ' ');
    // The cut falls inside the document, so its braces are never closed and it cannot parse.
    const std::string damaged = std::string(bindingsSample).substr(0, 100);
    for (const std::string& text : {tooBig, damaged}) {
        { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; }
        InputBindings b;
        ASSERT_NO_THROW(b.Load(dir.string()));
        // The shipped asset's bindings, not the damaged file's.
        EXPECT_NE(b.FindButton("VehicleButton"), nullptr);
        ExpectWellFormed(b);
    }
    std::filesystem::remove_all(dir);
}

TEST(InputBindingsRobustness, DamagedUserFilesLoadWellFormedBindings) {
    LogCapture log;
    const auto dir = std::filesystem::temp_directory_path() / "sc_robust_bindings_user";
    std::filesystem::create_directories(dir);
    // Load is given the same folder below, so it looks for the player's file exactly where this
    // test writes it.
    const std::string path = InputBindings::UserFilePath(dir.string());
    const std::vector<std::string> cases = Robust::MutatedCases(bindingsSample, 0x05E4, 30, 200);
    for (size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE("case " + std::to_string(n));
        { std::ofstream(path, std::ios::binary | std::ios::trunc) << cases[n]; }
        InputBindings b;
        bool ok = false;
        ASSERT_NO_THROW(ok = b.Load(dir.string()));
        // The player's file when it reads, else the shipped asset: either way there are bindings.
        EXPECT_TRUE(ok);
        ExpectWellFormed(b);
        log.Clear();
    }
    std::filesystem::remove_all(dir);
}
