/*
 * Runs one preference command from start to finish: it checks the verb and the argument count,
 * opens a store local to the call, then prints entries or makes a single edit and commits it.
 * Results go to one stream and complaints to the other, so output can be piped. Numbers given as
 * text must parse completely before they reach the store. An edit is only buffered until the
 * commit at the end, so an early return there leaves nothing changed in the entries.
 */
#include "engine/platform/PreferenceTool.h"

#include "engine/platform/PreferenceStore.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <ostream>

namespace Engine {

namespace {

constexpr const char* Usage = "usage: prefs dump | get KEY | set KEY int|float|string VALUE | delete KEY\n";

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) out += fmt::format("\\u{:04x}", c);
                else out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Shortest text that reads back as the same float.
std::string FloatText(float f) { return fmt::format("{}", f); }

// Accepts decimal text only when it is used up to its end: "12x" stops at the x and is refused.
// Parsing in a wider type lets 2147483648 be seen as out of range instead of wrapping. On failure
// the output is left untouched.
bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    // strtof sets errno but does not clear it on success, so a stale ERANGE would otherwise spoil
    // the check below.
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // ERANGE can also mean underflow, which is accepted with its tiny or zero result. Only
    // overflow is refused, as for "1e39"; a literal "inf" sets no error and passes.
    if (errno == ERANGE && std::isinf(v)) return false;
    if (*end != '\0' || std::isnan(v)) return false;
    out = v;
    return true;
}

std::string ValueText(const PreferenceStore& s, const std::string& key, bool quoteStrings) {
    // The kind is asked first so that the matching getter is called; a getter of another kind
    // would return its fallback.
    switch (s.KindOf(key)) {
        case PreferenceKind::Int: return std::to_string(s.GetInt(key));
        case PreferenceKind::Float: return FloatText(s.GetFloat(key));
        case PreferenceKind::String: return quoteStrings ? Quoted(s.GetString(key)) : s.GetString(key);
        case PreferenceKind::None: break;
    }
    return {};
}

}  // namespace

int RunPreferenceTool(const std::vector<std::string>& argsIn, const std::string& dataDir, std::ostream& out,
                      std::ostream& err) {
    std::vector<std::string> args = argsIn;
    if (!args.empty() && args[0] == "prefs") args.erase(args.begin());
    if (args.empty()) {
        err << Usage;
        return 2;
    }
    const std::string& verb = args[0];
    const bool reads = verb == "dump" || verb == "get";
    // The count includes the verb, and 0 marks an unknown one. "set volume float 0.5" has 4, which
    // is what makes the indexing of args further down valid.
    const size_t wanted = verb == "dump" ? 1 : verb == "get" || verb == "delete" ? 2 : verb == "set" ? 4 : 0;
    if (wanted == 0 || args.size() != wanted) {
        err << Usage;
        return 2;
    }

    const std::string path = PreferenceStore::PathInDataDir(dataDir);
    std::error_code ec;
    PreferenceStore store;
    // Reading a data directory that has no store yet must not create one. A folder that is there but
    // cannot be searched, or is not a folder, is an error: its store may well hold the player's data.
    const bool storeThere = std::filesystem::exists(path, ec);
    if (reads && !storeThere) {
        std::error_code dirEc;
        const auto dir = std::filesystem::status(dataDir, dirEc);
        // A path below a regular file counts as not found without setting ec, so the folder's own
        // status must reveal that case.
        if (ec || (std::filesystem::exists(dir) && !std::filesystem::is_directory(dir))) {
            err << "cannot read the data folder '" << dataDir
                << "': " << (ec ? ec.message() : std::string("it is not a folder")) << '\n';
            return 3;
        }
    }
    // A read without a store file skips opening and is answered by the empty store in memory: dump
    // prints nothing and returns 0, get reports a missing key and returns 1.
    if (!reads || storeThere) {
        const PreferenceOpenResult r =
            verb == "set" || verb == "delete" ? store.OpenInDataDir(dataDir) : store.Open(path);
        // A store restored from its backup or started empty is usable, so the command carries on
        // with it.
        if (r == PreferenceOpenResult::Failed) {
            err << "cannot use the preference store '" << path << "'\n";
            return 3;
        }
    }

    if (verb == "dump") {
        for (const std::string& key : store.Keys())
            out << PreferenceKindName(store.KindOf(key)) << ' ' << Quoted(key) << ' ' << ValueText(store, key, true)
                << '\n';
        return 0;
    }
    const std::string& key = args[1];
    if (verb == "get") {
        if (!store.HasKey(key)) {
            err << "no key " << Quoted(key) << '\n';
            return 1;
        }
        out << ValueText(store, key, false) << '\n';
        return 0;
    }
    if (verb == "delete") {
        if (!store.HasKey(key)) {
            err << "no key " << Quoted(key) << " (nothing deleted)\n";
            // This must return before the commit: with nothing buffered, Commit() gives 0, which
            // is read below as a failed write.
            return 0;
        }
        store.DeleteKey(key);
    } else {
        const std::string& kind = args[2];
        const std::string& value = args[3];
        if (kind == "int") {
            int v = 0;
            if (!ParseInt(value, v)) {
                err << "not a 32-bit integer: " << value << '\n';
                return 2;
            }
            store.SetInt(key, v);
        } else if (kind == "float") {
            float v = 0;
            if (!ParseFloat(value, v)) {
                err << "not a float: " << value << '\n';
                return 2;
            }
            store.SetFloat(key, v);
        } else if (kind == "string") {
            store.SetString(key, value);
        } else {
            err << "unknown kind '" << kind << "' (int, float or string)\n" << Usage;
            return 2;
        }
    }
    // Whatever reaches this point has just called a setter or DeleteKey(), so a count of 0 is
    // taken as a failed write.
    if (store.Commit() == 0) {
        err << "could not write the preference store '" << path << "'\n";
        return 3;
    }
    return 0;
}

}  // namespace Engine
