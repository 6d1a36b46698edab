// The console's language: splitting, matching one- and two-word names, argument counts from the usage
// text, typed reads, object names, and what a failure reports.
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MotionSampler.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Engine;

namespace {

struct Recorded {
    std::vector<std::string> calls;
};
// The registered handlers capture nothing and reach this list through the function, so it outlives
// any one test. Tests that read it clear it first, or they would see calls left by earlier ones.
Recorded& Calls() {
    static Recorded r;
    return r;
}

void RegisterProbeCommands() {
    // The argument limits come from the usage text: one plain word and two in brackets allow one
    // to three arguments.
    Console::Register({"probe", "A [B] [C]", "records its arguments", [](ConsoleCall& c) {
                           std::string s = "probe";
                           for (size_t i = 0; i < c.Count(); ++i) s += "|" + c.Arg(i);
                           Calls().calls.push_back(s);
                           return true;
                       }});
    // The trailing dots mean one or more words, with no upper limit. The name also starts with the
    // shorter command's name, which is what exercises longest-name matching.
    Console::Register({"probe many", "X...", "any number of words", [](ConsoleCall& c) {
                           Calls().calls.push_back("many " + std::to_string(c.Count()));
                           return true;
                       }});
    Console::Register({"probe number", "F N", "typed reads", [](ConsoleCall& c) {
                           float f = 0;
                           int n = 0;
                           // A failed read has already set the error text, with the label given
                           // here, so the handler just returns false. The second read is skipped
                           // when the first fails.
                           if (!c.Float(0, "F", f) || !c.Int(1, "N", n)) return false;
                           c.Print(std::to_string(f) + " " + std::to_string(n));
                           return true;
                       }});
    Console::Register({"where", "NAME", "an object's position", [](ConsoleCall& c) {
                           // A failed lookup sets its own error, so a null object needs no message
                           // from the handler.
                           GameObject* o = c.Object(0);
                           if (!o) return false;
                           c.Print(o->Name());
                           return true;
                       }});
    // The name is bound to a lookup, not to an object, so it is resolved in whichever world the
    // command runs in, even one created after this registration.
    Console::RegisterName("probehero", [](World& w) { return w.FindByName("Somebody"); });
}

}  // namespace

TEST(Console, SplitsCommandsWordsQuotesAndComments) {
    struct Case {
        const char* line;
        std::vector<std::vector<std::string>> words;
    } cases[] = {
        {"a b  c", {{"a", "b", "c"}}},
        {"a; b c ;; d", {{"a"}, {"b", "c"}, {"d"}}},
        {"pref 'SaveRoot>playerSave|Param:score' int 4321",
         {{"pref", "SaveRoot>playerSave|Param:score", "int", "4321"}}},
        {"say \"one; two # three\" x", {{"say", "one; two # three", "x"}}},
        {"a b # c; d", {{"a", "b"}}},
        {"say ''", {{"say", ""}}},
        {"   ", {}},
    };
    // Separators and comment signs count only outside quotes. Empty commands are dropped, so the
    // doubled semicolon yields nothing between its halves, and a comment swallows the rest of the
    // line including later semicolons: the fifth case gives one command, not two.
    for (const Case& c : cases) EXPECT_EQ(Console::Split(c.line), c.words) << c.line;
    std::string error;
    auto open = Console::Split("a 'b c", &error);
    EXPECT_EQ(error, "unterminated quote");
}

TEST(Console, MatchesTheLongestNameAndChecksTheArgumentCount) {
    RegisterProbeCommands();
    World world;
    LogCapture log;
    Calls().calls.clear();
    // With the shorter name, the third command would have six arguments, starting with "many", and
    // fail its limit of three. Matching the two-word name leaves five.
    auto r = Console::Execute(world, "probe 1; probe 1 2 3; probe many a b c d e; probe number 2.5 7", "t");
    ASSERT_EQ(r.size(), 4u);
    for (const auto& x : r) EXPECT_TRUE(x.ok) << x.ErrorLine();
    // The fourth command is absent here because its handler prints instead of recording; its text
    // is checked through the result's output.
    EXPECT_EQ(Calls().calls, (std::vector<std::string>{"probe|1", "probe|1|2|3", "many 5"}));
    EXPECT_EQ(r[3].command, "probe number");
    // std::to_string writes a float with six decimals, hence 2.500000.
    EXPECT_EQ(r[3].output, (std::vector<std::string>{"2.500000 7"}));

    struct Bad {
        const char* line;
        const char* error;  // the whole error line
    } bad[] = {
        {"probe", "probe: expected A [B] [C]"},
        {"probe 1 2 3 4", "probe: expected A [B] [C]"},
        {"probe many", "probe many: expected X..."},
        {"probe number x 1", "probe number: bad number 'x' for F"},
        {"probe number 1 2.5", "probe number: bad whole number '2.5' for N"},
        {"probe number inf 1", "probe number: bad number 'inf' for F"},
        {"nosuch 1 2", "nosuch: unknown command (help lists them)"},
        {"where Nobody", "where: unknown object 'Nobody'"},
        {"say 'open", "say: unterminated quote"},
    };
    // Each bad line must give exactly one result, even when the quote is left open, and the log
    // line is the error line with the caller's source label in front. Infinity is refused as a
    // number, and 2.5 is refused as a whole number instead of being cut to 2.
    for (const Bad& b : bad) {
        auto res = Console::Execute(world, b.line, "t");
        ASSERT_EQ(res.size(), 1u) << b.line;
        EXPECT_FALSE(res[0].ok) << b.line;
        EXPECT_EQ(res[0].ErrorLine(), b.error);
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("t: ") + b.error)) << b.error;
    }
}

TEST(Console, AFailureIsReportedAndTheNextCommandsStillRun) {
    RegisterProbeCommands();
    World world;
    LogCapture log;
    Calls().calls.clear();
    // The third argument names where the commands came from, here a script and its line, and
    // prefixes the logged error so that a failing line can be found.
    auto r = Console::Execute(world, "probe number q 1; probe after", "walk.txt:12");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_FALSE(r[0].ok);
    EXPECT_TRUE(r[1].ok);
    EXPECT_EQ(Calls().calls, (std::vector<std::string>{"probe|after"}));
    // One failure gives one error in the log; the command that succeeds adds none.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "walk.txt:12: probe number: bad number 'q' for F"));
}

TEST(Console, AFirstWordOfTwoWordNamesListsThem) {
    RegisterProbeCommands();
    // Registered with money before gun, yet the expected lists name gun first, so the listing does
    // not follow registration order. No command called just "grant" exists.
    Console::Register({"grant money", "N", "", [](ConsoleCall&) { return true; }});
    Console::Register({"grant gun", "T", "", [](ConsoleCall&) { return true; }});
    World world;
    LogCapture log;
    auto r = Console::Execute(world, "grant; grant car 3", "t");
    // The bare first word asks for a second one; a wrong second word is quoted back as an unknown
    // kind. Both answers carry the same list of full names.
    EXPECT_EQ(r[0].ErrorLine(), "grant: expected one of: grant gun, grant money");
    EXPECT_EQ(r[1].ErrorLine(), "grant: unknown kind 'car'; one of: grant gun, grant money");
}

TEST(Console, NamesObjectsByRegisteredWordsAndByObjectName) {
    RegisterProbeCommands();
    World world;
    world.ActiveScene().CreateObject("Somebody");
    world.ActiveScene().CreateObject("Bench 3");
    LogCapture log;
    // The first name goes through the registered lookup to the object called Somebody. The second
    // matches an object directly and needs quotes because it contains a space.
    auto r = Console::Execute(world, "where probehero; where 'Bench 3'", "t");
    EXPECT_EQ(r[0].output, (std::vector<std::string>{"Somebody"}));
    EXPECT_EQ(r[1].output, (std::vector<std::string>{"Bench 3"}));
}

TEST(Console, CoreCommandsSetTimeScaleSpawnAndDump) {
    RegisterCoreConsoleCommands();
    World world;
    // The builder names the object Crate, so finding it as MyCrate below shows that the name given
    // to spawn is applied after the builder has run.
    world.Templates().Register("Test/Crate", [](GameObject& root) { root.SetName("Crate"); });
    LogCapture log;
    auto r = Console::Execute(
        world, "timescale 0.25; spawn Test/Crate 1 2 3 90 MyCrate; timescale -1; spawn Test/None 0 0 0", "t");
    EXPECT_TRUE(r[0].ok && r[1].ok);
    // Read after all four commands, so it also shows that the refused -1 left the earlier 0.25 in
    // place.
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 0.25f);
    GameObject* crate = world.FindByName("MyCrate");
    ASSERT_NE(crate, nullptr);
    // The template path stays on the object although its name was changed, so its origin can still
    // be told.
    EXPECT_EQ(crate->TemplatePath(), "Test/Crate");
    EXPECT_NEAR(crate->GetTransform().Position().z, 3.0f, 1e-5f);
    // The fourth number after the template path is the turn about the y axis, in degrees.
    EXPECT_NEAR(crate->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(r[2].ErrorLine(), "timescale: time scale -1 is outside 0..100");
    EXPECT_EQ(r[3].ErrorLine(), "spawn: template 'Test/None' is not registered");
    // The engine's own wording for a missing template must not appear next to the command's error.
    EXPECT_FALSE(log.Contains("Template 'Test/None' is not registered.")) << "one error line per failure";

    const auto file = std::filesystem::temp_directory_path() / "sc_console_dump.json";
    // The path is quoted so that a temporary folder with spaces in its name still arrives as one
    // argument.
    auto d = Console::Execute(world, "dump '" + file.string() + "'", "t");
    ASSERT_TRUE(d[0].ok) << d[0].ErrorLine();
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"timeScale\": 0.25"), std::string::npos) << text.str();
    std::filesystem::remove(file);
}

TEST(MotionSampler, VelocityIsTheDistanceMovedOverTheLastFrame) {
    World world;
    GameObject& o = world.ActiveScene().CreateObject("Mover");
    MotionSampler& sampler = MotionSampler::Of(world);
    sampler.Watch(o);
    world.Tick(0.1f);
    // No movement has happened since the object was watched, so the first frame gives zero.
    EXPECT_EQ(sampler.Velocity(o), Vec3(0.0f));
    o.GetTransform().SetPosition(Vec3(1.0f, 0.0f, -2.0f));
    world.Tick(0.1f);
    // 1 m in 0.1 s is 10 m/s, and -2 m in the same time is -20 m/s.
    EXPECT_NEAR(sampler.Velocity(o).x, 10.0f, 1e-3f);
    EXPECT_NEAR(sampler.Velocity(o).z, -20.0f, 1e-3f);
    world.Tick(0.1f);  // stood still: whatever anything asked for, it did not move
    EXPECT_EQ(sampler.Velocity(o), Vec3(0.0f));
    // At scale zero the frame has no game time, so dividing by it must be avoided and the answer
    // is zero.
    world.GetTime().SetTimeScale(0.0f);
    o.GetTransform().SetPosition(Vec3(5.0f, 0.0f, 0.0f));
    world.Tick(0.1f);  // no game time passed: no speed, however far it jumped
    EXPECT_EQ(sampler.Velocity(o), Vec3(0.0f));
    world.GetTime().SetTimeScale(0.5f);
    o.GetTransform().SetPosition(Vec3(6.0f, 0.0f, 0.0f));
    world.Tick(0.1f);  // 1 m in 0.05 s of game time
    // The jump to x = 5 was taken in during the stopped frame, so this one measures 6 - 5 = 1 m
    // over 0.05 s. Measured from the older x = 1 it would be 5 m, or 100 m/s.
    EXPECT_NEAR(sampler.Velocity(o).x, 20.0f, 1e-3f);
}
