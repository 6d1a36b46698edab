/*
 * Turns a typed line into command runs and collects what each one did. Execute splits the line
 * into word lists, and RunOne takes each list, looks the command up in a process-wide registry,
 * checks the argument count against its usage text and calls the handler with a ConsoleCall. The
 * handler reads arguments and writes output or a reason through that object into the
 * ConsoleResult, which is then logged, shown to the listener and returned. Commands and object
 * names must be registered before the line that uses them runs. The core commands at the end go
 * through this same path.
 */
#include "engine/core/Console.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/StateDump.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <fstream>
#include <map>

namespace Engine {

namespace {

// std::less<> lets both maps be searched with a string_view without building a std::string.
// Entries are replaced but never erased, and map nodes do not move, so the pointers handed out by
// Find and Commands stay valid when more commands are registered.
struct Registry {
    std::map<std::string, ConsoleCommand, std::less<>> commands;
    std::map<std::string, std::function<GameObject*(World&)>, std::less<>> names;
    Console::ResultListener listener;
};

// Built on first use, so a registration made during static initialization already finds a
// constructed registry.
Registry& Reg() {
    static Registry r;
    return r;
}

// How many arguments a usage text accepts.
struct Arity {
    size_t min = 0;
    size_t max = 0;
};

// Derives the limits from the brackets. "TEMPLATE X Y Z [YAW] [NAME]" has four plain words and two
// bracketed ones, so min is 4 and max is 6. An empty usage leaves both at 0, which means no
// arguments.
Arity ArityOf(std::string_view usage) {
    Arity a;
    // Bracket depth carries over from word to word, so in "[A B]" both A and B count as optional
    // although only the first opens a bracket.
    int depth = 0;
    size_t i = 0;
    while (i < usage.size()) {
        while (i < usage.size() && usage[i] == ' ') ++i;
        if (i >= usage.size()) break;
        size_t j = i;
        while (j < usage.size() && usage[j] != ' ') ++j;
        std::string_view word = usage.substr(i, j - i);
        i = j;
        const bool opens = word.front() == '[';
        if (opens) ++depth;
        // Read after the opening bracket is counted and before the closing ones are, so a word
        // that does both, such as "[YAW]", is still optional.
        const bool optional = depth > 0;
        depth -= static_cast<int>(std::count(word.begin(), word.end(), ']'));
        depth = std::max(depth, 0);
        // Brackets come off the end first, so that "[WORD...]" is recognised as repeating just
        // like "WORD...".
        std::string_view bare = word;
        while (!bare.empty() && (bare.back() == ']' || bare.back() == '[')) bare.remove_suffix(1);
        if (bare.size() >= 3 && bare.substr(bare.size() - 3) == "...") {
            if (!optional) ++a.min;
            // The largest size_t stands for no upper limit. The check further down keeps later
            // words from adding 1 to it, which would wrap it to 0.
            a.max = static_cast<size_t>(-1);
            continue;
        }
        if (!optional) ++a.min;
        if (a.max != static_cast<size_t>(-1)) ++a.max;
    }
    return a;
}

// The registered command that `words` starts with: the two-word name before the one-word name.
const ConsoleCommand* Match(const std::vector<std::string>& words, size_t& used) {
    // words must hold at least one entry; Split drops empty commands, so lists coming from Execute
    // do. `used` is written only on a match and tells the caller how many leading words belong to
    // the name.
    const auto& commands = Reg().commands;
    if (words.size() >= 2) {
        auto it = commands.find(words[0] + " " + words[1]);
        if (it != commands.end()) {
            used = 2;
            return &it->second;
        }
    }
    auto it = commands.find(words[0]);
    if (it != commands.end()) {
        used = 1;
        return &it->second;
    }
    return nullptr;
}

// "give money, give gun, ..." for a first word that only starts two-word names.
std::string Family(std::string_view first) {
    std::string out;
    for (const auto& [name, cmd] : Reg().commands) {
        // The length test comes first because it keeps name[first.size()] inside the name.
        // Requiring a blank there stops "give" from matching a name like "giveaway".
        if (name.size() > first.size() && name.compare(0, first.size(), first) == 0 && name[first.size()] == ' ')
            out += (out.empty() ? "" : ", ") + name;
    }
    return out;
}

// Fills `result` for one command and lets no exception from the handler out, so the caller can go
// on with the next command.
void RunOne(World& world, const std::vector<std::string>& words, ConsoleResult& result) {
    size_t used = 0;
    const ConsoleCommand* cmd = Match(words, used);
    if (!cmd) {
        result.command = words[0];
        result.ok = false;
        // Three different messages: no such first word at all, a family word typed alone, and a
        // family word followed by a second word that is not registered.
        const std::string family = Family(words[0]);
        if (family.empty()) result.error = "unknown command (help lists them)";
        else if (words.size() < 2) result.error = "expected one of: " + family;
        else result.error = fmt::format("unknown kind '{}'; one of: {}", words[1], family);
        return;
    }
    result.command = cmd->name;
    std::vector<std::string> args(words.begin() + static_cast<std::ptrdiff_t>(used), words.end());
    const Arity arity = ArityOf(cmd->usage);
    // Checked before the handler runs, so a handler may read its required arguments without
    // testing Has for them.
    if (args.size() < arity.min || args.size() > arity.max) {
        result.ok = false;
        result.error = cmd->usage.empty() ? "takes no arguments" : "expected " + cmd->usage;
        return;
    }
    ConsoleCall call(world, result, std::move(args));
    bool ok = false;
    try {
        ok = cmd->run ? cmd->run(call) : call.Fail("has no handler");
    } catch (const std::exception& e) {
        // Fail keeps a reason that was recorded earlier, so if a read failed and the handler then
        // threw, the read's message is the one reported.
        ok = call.Fail(fmt::format("failed: {}", e.what()));
    } catch (...) {
        ok = call.Fail("failed");
    }
    if (!ok && result.error.empty()) result.error = "failed";
    // A recorded error outweighs a handler that returns true. The line before covers the reverse
    // case, a false return without a reason, so a failed result always carries a text.
    result.ok = ok && result.error.empty();
}

}  // namespace

// Keeps references to the world and the result, so a call object must not outlive either of them;
// a handler should not store it.
ConsoleCall::ConsoleCall(World& w, ConsoleResult& r, std::vector<std::string> a)
    : world(w), result(r), args(std::move(a)) {}

const std::string& ConsoleCall::Arg(size_t i) const {
    // Static because the function returns a reference, which has to stay valid after the return
    // when the index is past the end.
    static const std::string empty;
    return i < args.size() ? args[i] : empty;
}

// Writes `out` only on success, so a default set by the caller survives a failed read.
bool ConsoleCall::Float(size_t i, std::string_view what, float& out) {
    const std::string& s = Arg(i);
    float v = 0.0f;
    const char* begin = s.data();
    // std::from_chars does not accept a leading plus sign, so it is stepped over here to let "+5"
    // through.
    if (!s.empty() && s[0] == '+') ++begin;
    auto r = std::from_chars(begin, s.data() + s.size(), v);
    // The end pointer must reach the end of the word, otherwise "1.5x" would pass as 1.5. The
    // isfinite test is needed because from_chars also parses "inf" and "nan".
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return Fail(fmt::format("bad number '{}' for {}", s, what));
    out = v;
    return true;
}

// Follows the same rules as Float. "3.5" is refused because parsing stops at the dot, and a value
// too large for int is refused through r.ec.
bool ConsoleCall::Int(size_t i, std::string_view what, int& out) {
    const std::string& s = Arg(i);
    int v = 0;
    const char* begin = s.data();
    if (!s.empty() && s[0] == '+') ++begin;
    auto r = std::from_chars(begin, s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        return Fail(fmt::format("bad whole number '{}' for {}", s, what));
    out = v;
    return true;
}

GameObject* ConsoleCall::Object(size_t i) {
    GameObject* o = Console::FindObject(world, Arg(i));
    if (!o) Fail(fmt::format("unknown object '{}'", Arg(i)));
    return o;
}

void ConsoleCall::Print(std::string line) { result.output.push_back(std::move(line)); }

// The first reason wins: a handler that calls Fail after a failed read does not cover up the more
// exact message.
bool ConsoleCall::Fail(std::string reason) {
    if (result.error.empty()) result.error = std::move(reason);
    result.ok = false;
    return false;
}

void Console::Register(ConsoleCommand command) {
    // The key needs its own copy because the command, including its name, is moved into the map's
    // value.
    std::string name = command.name;
    Reg().commands[std::move(name)] = std::move(command);
}

void Console::RegisterName(std::string word, std::function<GameObject*(World&)> find) {
    Reg().names[std::move(word)] = std::move(find);
}

void Console::SetResultListener(ResultListener listener) { Reg().listener = std::move(listener); }

std::vector<const ConsoleCommand*> Console::Commands() {
    std::vector<const ConsoleCommand*> out;
    for (const auto& [name, cmd] : Reg().commands) out.push_back(&cmd);
    return out;
}

// Looks for the full registered name only; "give" does not find "give money".
const ConsoleCommand* Console::Find(std::string_view name) {
    auto it = Reg().commands.find(name);
    return it == Reg().commands.end() ? nullptr : &it->second;
}

GameObject* Console::FindObject(World& world, std::string_view name) {
    if (name.empty()) return nullptr;
    // A registered word hides a world object of the same name. If its finder is empty or returns
    // null the result is null, with no second try by name in the world.
    if (auto it = Reg().names.find(name); it != Reg().names.end()) return it->second ? it->second(world) : nullptr;
    return world.FindByName(name);
}

// One pass over the characters with two pieces of state, the open quote and whether a word has
// begun. Quotes join the text around them, so a"b c"d becomes the single word ab cd.
std::vector<std::vector<std::string>> Console::Split(std::string_view line, std::string* error) {
    std::vector<std::vector<std::string>> out(1);
    std::string word;
    // Kept apart from word.empty() so that a pair of quotes with nothing between them still yields
    // an empty argument.
    bool inWord = false;
    char quote = 0;
    auto endWord = [&] {
        if (inWord) out.back().push_back(std::move(word));
        word.clear();
        inWord = false;
    };
    for (char c : line) {
        if (quote) {
            if (c == quote) quote = 0;
            else word += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            // Also guarantees that a command with an unterminated quote has at least one word,
            // which Execute relies on when it reads the first word of the last command.
            inWord = true;
        } else if (c == '#') {
            break;
        } else if (c == ';') {
            endWord();
            out.emplace_back();
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            endWord();
        } else {
            word += c;
            inWord = true;
        }
    }
    // *error is left untouched when the quotes are balanced, so the caller should pass in an empty
    // string.
    if (quote && error) *error = "unterminated quote";
    endWord();
    // Removes what blank lines, comments and doubled semicolons leave behind: "help;;" gives one
    // command, not three.
    std::erase_if(out, [](const std::vector<std::string>& c) { return c.empty(); });
    return out;
}

// Returns one result per non-empty command, in order. With `where hero; spawn "a b` the first
// command runs and the second reports "spawn: unterminated quote".
std::vector<ConsoleResult> Console::Execute(World& world, std::string_view line, std::string_view origin) {
    std::string splitError;
    auto commands = Split(line, &splitError);
    std::vector<ConsoleResult> results;
    for (size_t i = 0; i < commands.size(); ++i) {
        ConsoleResult r;
        if (!splitError.empty() && i + 1 == commands.size()) {
            // The quote ran to the end of the line: the last command is incomplete, so it does not run.
            r.command = commands[i][0];
            r.ok = false;
            r.error = splitError;
        } else {
            RunOne(world, commands[i], r);
        }
        // Printed lines are logged even when the command failed, and ahead of its error, so the
        // log shows how far it got.
        for (const std::string& out : r.output) Log::Info("{}: {}", origin, out);
        if (!r.ok) Log::Error("{}: {}", origin, r.ErrorLine());
        if (Reg().listener) {
            Console::ResultListener listener = Reg().listener;  // it may replace itself
            listener(origin, r);
        }
        // Moved last, because the log and the listener above still read from r.
        results.push_back(std::move(r));
    }
    return results;
}

// ---- the commands every build has ----

namespace {

std::string HelpLine(const ConsoleCommand& cmd) {
    return fmt::format("{}{}{} - {}", cmd.name, cmd.usage.empty() ? "" : " ", cmd.usage, cmd.help);
}

}  // namespace

// Running this again replaces the handlers with the same ones, since Register overwrites by name.
void RegisterCoreConsoleCommands() {
    Console::Register({"help", "[COMMAND]", "lists the commands, or shows one command's arguments", [](ConsoleCall& c) {
                           if (c.Has(0)) {
                               std::string name = c.Arg(0);
                               // A two-word name has to arrive as one quoted argument, as in help
                               // "give money", because the usage allows a single word.
                               const ConsoleCommand* cmd = Console::Find(name);
                               if (!cmd) {
                                   std::string family;
                                   for (const ConsoleCommand* k : Console::Commands())
                                       if (k->name.rfind(name + " ", 0) == 0) {
                                           c.Print(HelpLine(*k));
                                           // Serves only as a mark that something was printed; if
                                           // it stays empty, the word is neither a command nor the
                                           // start of one.
                                           family = k->name;
                                       }
                                   return family.empty() ? c.Fail(fmt::format("unknown command '{}'", name)) : true;
                               }
                               c.Print(HelpLine(*cmd));
                               return true;
                           }
                           for (const ConsoleCommand* cmd : Console::Commands()) c.Print(HelpLine(*cmd));
                           return true;
                       }});

    Console::Register(
        {"timescale", "F", "sets the game's time scale (0 freezes game time; 1 is normal)", [](ConsoleCall& c) {
             float f = 0.0f;
             if (!c.Float(0, "F", f)) return false;
             // Both ends are allowed. NaN needs no test here because Float has already refused it.
             if (f < 0.0f || f > 100.0f) return c.Fail(fmt::format("time scale {} is outside 0..100", f));
             c.world.GetTime().SetTimeScale(f);
             return true;
         }});

    Console::Register({"spawn", "TEMPLATE X Y Z [YAW] [NAME]",
                       "instantiates a template at a point, turned YAW degrees, optionally renamed",
                       [](ConsoleCall& c) {
                           const std::string& path = c.Arg(0);
                           if (!c.world.Templates().Has(path))
                               return c.Fail(fmt::format("template '{}' is not registered", path));
                           // Each number is read before anything is instantiated, so a bad
                           // argument leaves the world unchanged. The optional words go by
                           // position: a name can be given only after a yaw, as in "spawn tree 0 0
                           // 0 90 Oak".
                           float x = 0, y = 0, z = 0, yaw = 0;
                           if (!c.Float(1, "X", x) || !c.Float(2, "Y", y) || !c.Float(3, "Z", z)) return false;
                           if (c.Has(4) && !c.Float(4, "YAW", yaw)) return false;
                           GameObject* o = c.world.Instantiate(path, Vec3(x, y, z), EulerToQuat(Vec3(0.0f, yaw, 0.0f)));
                           if (!o) return c.Fail(fmt::format("template '{}' made nothing", path));
                           // Renamed before the message is printed, so the line shows the name
                           // that later commands can use.
                           if (c.Has(5)) o->SetName(c.Arg(5));
                           c.Print(fmt::format("spawned '{}' at ({}, {}, {})", o->Name(), x, y, z));
                           return true;
                       }});

    Console::Register(
        {"where", "NAME", "prints an object's world position (m) and heading (degrees)", [](ConsoleCall& c) {
             GameObject* o = c.Object(0);
             if (!o) return false;
             // Reads the simulated transform, not the interpolated pose used for drawing.
             const Vec3 p = o->GetTransform().Position();
             c.Print(fmt::format("'{}' at ({:.3f}, {:.3f}, {:.3f}), yaw {:.1f}", o->Name(), p.x, p.y, p.z,
                                 o->GetTransform().EulerAngles().y));
             return true;
         }});

    Console::Register({"dump", "FILE", "writes the state dump (JSON) to a file", [](ConsoleCall& c) {
                           // An existing file is emptied as soon as it is opened. Binary mode
                           // keeps line ends the same on every platform.
                           std::ofstream out(c.Arg(0), std::ios::binary | std::ios::trunc);
                           if (!out) return c.Fail(fmt::format("cannot write '{}'", c.Arg(0)));
                           out << WriteStateDump(c.world) << "\n";
                           // Writes are buffered, so an error such as a full disk may show only at
                           // the flush; testing the stream earlier could report success too soon.
                           if (!out.flush()) return c.Fail(fmt::format("writing '{}' failed", c.Arg(0)));
                           c.Print(fmt::format("state written to '{}'", c.Arg(0)));
                           return true;
                       }});
}

}  // namespace Engine
