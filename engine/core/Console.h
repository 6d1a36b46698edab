#pragma once
// The developer console: one command language, run from the window's console overlay, from `cmd` lines
// of input scripts and from --exec at start (docs/console.md).
//
// A line holds commands separated by ';'. Words are separated by blanks; '...' or "..." quote a word
// that holds blanks or ';'; '#' outside quotes starts a comment. A command's name is one word
// ("timescale") or two ("give money"): the longest registered name that the line starts with wins.
//
// Each area registers its own commands (a Register...Commands() function next to the code they drive)
// and names objects the console should know by a word of their own ("hero"). Commands go through the
// game's own code, never around it. A failing command reports "<command>: <reason>" and the commands
// after it still run. Main thread only, between frames (never inside World::Tick).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class World;

// What one command did.
struct ConsoleResult {
    std::string command;  // the registered name, or the first word when nothing matched
    bool ok = true;
    std::vector<std::string> output;  // lines the command printed
    std::string error;                // the reason, when !ok
    std::string ErrorLine() const { return command + ": " + error; }
};

// The arguments of one call and the helpers to read them. Every failed read records its reason and
// returns false; the handler then returns false too.
class ConsoleCall {
public:
    ConsoleCall(World& world, ConsoleResult& result, std::vector<std::string> args);

    World& world;

    size_t Count() const { return args.size(); }  // words after the command's name
    bool Has(size_t i) const { return i < args.size(); }
    const std::string& Arg(size_t i) const;  // "" past the end
    // Finite numbers only; `what` names the argument in the error ("bad number 'abc' for X").
    bool Float(size_t i, std::string_view what, float& out);
    bool Int(size_t i, std::string_view what, int& out);
    // The object a name stands for: a registered name ("hero") or an active object's name.
    // Records "unknown object '<name>'" when there is none.
    GameObject* Object(size_t i);

    void Print(std::string line);
    bool Fail(std::string reason);  // records the reason; returns false

private:
    ConsoleResult& result;
    std::vector<std::string> args;
};

// Returns true on success; on failure call.Fail (or a failed read) has recorded why.
using ConsoleHandler = std::function<bool(ConsoleCall&)>;

struct ConsoleCommand {
    std::string name;  // "timescale", "give money"
    // The arguments as help shows them; it also sets how many are accepted: plain words are required,
    // words in [...] optional, a word ending in "..." takes any number more. "X Y Z [YAW]" takes 3 or 4.
    std::string usage;
    std::string help;  // one line
    ConsoleHandler run;
};

class Console {
public:
    // Replaces an earlier command of the same name.
    static void Register(ConsoleCommand command);
    // A word that names an object for every command that takes a NAME ("hero" -> the player).
    static void RegisterName(std::string word, std::function<GameObject*(World&)> find);
    // Sorted by name.
    static std::vector<const ConsoleCommand*> Commands();
    static const ConsoleCommand* Find(std::string_view name);
    static GameObject* FindObject(World& world, std::string_view name);

    // Runs every command of the line in order. Each result is logged with `origin` in front ("--exec",
    // "console", "walk.txt:12"): printed lines as information, failures as errors
    // ("walk.txt:12: teleport: bad number 'x' for Y").
    static std::vector<ConsoleResult> Execute(World& world, std::string_view line, std::string_view origin);

    // Called with every result Execute produces, wherever it came from (the window's overlay shows them
    // all); nullptr removes it.
    using ResultListener = std::function<void(std::string_view origin, const ConsoleResult& result)>;
    static void SetResultListener(ResultListener listener);

    // The commands of a line, split into words (quotes removed). A line with an unterminated quote
    // yields its words so far and sets *error.
    static std::vector<std::vector<std::string>> Split(std::string_view line, std::string* error = nullptr);
};

// The commands every build has: help, timescale, spawn, where, dump.
void RegisterCoreConsoleCommands();

}  // namespace Engine
