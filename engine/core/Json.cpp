/*
 * Parses JSON text into one shared tree and reads it through small values that pair a node pointer
 * with its path. A load runs from asset path to file bytes to Parse, which checks size, NUL bytes
 * and nesting before the parser sees the text; Root then starts the walk. Indexing answers a new
 * value with a longer path even when nothing is there, so a later failed read can name the exact
 * place. Failed reads go through ReportError, which logs them and raises a count shared by the
 * values of that document.
 */
#include "engine/core/Json.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace Engine {

using nlohmann::json;

struct JsonValue::Doc {
    json root;
    std::string source;
    // Mutable because values hold the Doc as const, yet ReportError has to count through them.
    mutable int errors = 0;
};

namespace {

// The environment is read once, on the first call; after that only SetAssetRoot changes the
// folder. A variable that is set but empty counts as unset.
std::string& RootFolder() {
    static std::string root = [] {
        if (const char* env = std::getenv("SC_ASSETS_DIR"); env && *env) return std::string(env);
        return std::string(SC_DEFAULT_ASSETS_DIR);
    }();
    return root;
}

const json* J(const void* n) { return static_cast<const json*>(n); }

// Keeps a key with a slash as one step of the path: "a/b" becomes "a~1b". The tilde needs its own
// escape so that a key containing "~1" is not mistaken for an escaped slash.
std::string EscapePointer(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Deepest bracket nesting outside strings. Readers and the writer recurse per level, so a document
// nested thousands deep (a few bytes a level) would overflow the stack after parsing.
size_t NestingDepth(std::string_view text) {
    size_t depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // For [[1],{}] the depth runs 1, 2, 1, 2, 1, 0 and the answer is 2.
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closing bracket without an opener is ignored, since the unsigned depth would wrap
            // below zero; the parser refuses such text later.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

const std::string& AssetRoot() { return RootFolder(); }
void SetAssetRoot(std::string root) { RootFolder() = std::move(root); }
// Adds a slash only where one is needed: "assets" and "assets/" both give "assets/a.json". With an
// empty root the relative path is returned unchanged.
std::string AssetPath(std::string_view relative) {
    std::string r = RootFolder();
    if (!r.empty() && r.back() != '/') r += '/';
    r += relative;
    return r;
}

bool JsonValue::IsNull() const { return node && J(node)->is_null(); }
bool JsonValue::IsObject() const { return node && J(node)->is_object(); }
bool JsonValue::IsArray() const { return node && J(node)->is_array(); }
bool JsonValue::IsNumber() const { return node && J(node)->is_number(); }
// Judges the value, not its spelling: 3.0 and 1e3 count as integers, 3.5 does not. Int64 and
// Read(int&) rely on this check before they convert.
bool JsonValue::IsInteger() const {
    if (!node) return false;
    const json& j = *J(node);
    if (j.is_number_integer()) return true;
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Range first: converting a double outside int64 is undefined (1e300 in a data file).
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
        // The cast drops the fraction, so 2.5 becomes 2 and no longer compares equal.
        return d == static_cast<double>(static_cast<int64_t>(d));
    }
    return false;
}
bool JsonValue::IsString() const { return node && J(node)->is_string(); }
bool JsonValue::IsBool() const { return node && J(node)->is_boolean(); }

// A missing member still carries the document and the full path, so root["a"]["b"] on an empty
// object reports "/a/b" when a required read fails.
JsonValue JsonValue::operator[](std::string_view key) const {
    std::string p = path + "/" + EscapePointer(key);
    if (!node || !J(node)->is_object()) return JsonValue(doc, nullptr, std::move(p));
    const json& j = *J(node);
    auto it = j.find(key);
    if (it == j.end()) return JsonValue(doc, nullptr, std::move(p));
    // The pointer leads into the parsed tree. It stays valid because the new value shares
    // ownership of the Doc and the tree is not changed after parsing.
    return JsonValue(doc, &*it, std::move(p));
}

JsonValue JsonValue::operator[](size_t index) const {
    std::string p = path + "/" + std::to_string(index);
    if (!node || !J(node)->is_array() || index >= J(node)->size()) return JsonValue(doc, nullptr, std::move(p));
    return JsonValue(doc, &(*J(node))[index], std::move(p));
}

size_t JsonValue::Size() const {
    if (!node) return 0;
    const json& j = *J(node);
    // The library reports size 1 for a plain number or string, so the type is tested first to give
    // 0 for those.
    return (j.is_array() || j.is_object()) ? j.size() : 0;
}

std::vector<std::string> JsonValue::Keys() const {
    std::vector<std::string> out;
    if (!node || !J(node)->is_object()) return out;
    // The library's default object type is a sorted map, so {"b":1,"a":2} gives a, then b.
    for (auto it = J(node)->begin(); it != J(node)->end(); ++it) out.push_back(it.key());
    return out;
}

std::string JsonValue::File() const { return doc ? doc->source : std::string("<none>"); }

// A value that does not exist gives empty text, while a JSON null gives "null".
std::string JsonValue::Dump() const { return node ? J(node)->dump() : std::string(); }

void JsonValue::ReportError(std::string_view message) const {
    if (doc) ++doc->errors;
    Log::Error("{}: {}: {}", File(), path.empty() ? "/" : path, message);
}

// Read leaves v alone on failure, so a wrong type logs one error and answers the fallback. The
// node test keeps a missing value silent, as Read would report it. A JSON null does exist and so
// counts as a wrong type. Double, Int, Bool and String work the same way.
float JsonValue::Float(float fallback) const {
    float v = fallback;
    if (node) Read(v);
    return v;
}

double JsonValue::Double(double fallback) const {
    double v = fallback;
    if (node) Read(v);
    return v;
}

int JsonValue::Int(int fallback) const {
    int v = fallback;
    if (node) Read(v);
    return v;
}

int64_t JsonValue::Int64(int64_t fallback) const {
    if (!node) return fallback;
    if (!IsInteger()) {
        ReportError("expected an integer");
        return fallback;
    }
    const json& j = *J(node);
    // Unsigned values reach twice as far as int64_t; 9223372036854775808 would turn negative in
    // the conversion below.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        ReportError("integer out of range");
        return fallback;
    }
    // IsInteger has already limited a float to the int64_t range, so this cast is defined.
    return j.is_number_float() ? static_cast<int64_t>(j.get<double>()) : j.get<int64_t>();
}

bool JsonValue::Bool(bool fallback) const {
    bool v = fallback;
    if (node) Read(v);
    return v;
}

std::string JsonValue::String(std::string fallback) const {
    std::string v = std::move(fallback);
    if (node) Read(v);
    return v;
}

// Integers are accepted too; beyond 2^53 they may be rounded to the nearest double.
bool JsonValue::Read(double& out) const {
    if (!node) {
        ReportError("missing (expected a number)");
        return false;
    }
    if (!J(node)->is_number()) {
        ReportError("expected a number");
        return false;
    }
    out = J(node)->get<double>();
    return true;
}

// Reads as double first so that a number such as 1e39 can be refused before it is narrowed. The
// inner Read reports its own failures, so a bad value is logged once.
bool JsonValue::Read(float& out) const {
    double d;
    if (!Read(d)) return false;
    // The lower bound is -max() because min() of a float type is its smallest positive normal
    // value.
    if (d > std::numeric_limits<float>::max() || d < -std::numeric_limits<float>::max()) {
        ReportError("number out of range");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool JsonValue::Read(int& out) const {
    if (!node) {
        ReportError("missing (expected an integer)");
        return false;
    }
    if (!IsInteger()) {
        ReportError("expected an integer");
        return false;
    }
    const json& j = *J(node);
    // A double holds any 32-bit int exactly, so the limits compare correctly. A huge uint64_t may
    // be rounded but stays far above the limit: 3000000000 is refused, 5.0 gives 5.
    double d = j.is_number_float()      ? j.get<double>()
               : j.is_number_unsigned() ? static_cast<double>(j.get<uint64_t>())
                                        : static_cast<double>(j.get<int64_t>());
    if (d > std::numeric_limits<int>::max() || d < std::numeric_limits<int>::min()) {
        ReportError("integer out of range");
        return false;
    }
    out = static_cast<int>(d);
    return true;
}

bool JsonValue::Read(bool& out) const {
    if (!node) {
        ReportError("missing (expected true or false)");
        return false;
    }
    if (!J(node)->is_boolean()) {
        ReportError("expected true or false");
        return false;
    }
    out = J(node)->get<bool>();
    return true;
}

bool JsonValue::Read(std::string& out) const {
    if (!node) {
        ReportError("missing (expected a string)");
        return false;
    }
    if (!J(node)->is_string()) {
        ReportError("expected a string");
        return false;
    }
    out = J(node)->get<std::string>();
    return true;
}

// The checks run before the parser, so text that is too large or too deep never reaches it. The
// Doc is attached only on success; after a failure Root answers a value that does not exist, and
// optional reads give their fallbacks. A quiet failure still sets the error text.
JsonDocument JsonDocument::Parse(std::string_view text, std::string sourceName, size_t maxBytes, bool quiet) {
    JsonDocument d;
    d.source = sourceName;
    if (text.size() > maxBytes) {
        d.error = "larger than " + std::to_string(maxBytes) + " bytes";
    } else if (const size_t nul = text.find('\0');
               nul != std::string_view::npos && text.find_first_not_of('\0', nul) != std::string_view::npos) {
        // The parser takes a NUL for the end of the text. A zero-filled tail may end it; anything else
        // after a NUL is damage or smuggled data that would be skipped unread.
        d.error = "not valid JSON (data after a NUL byte)";
    } else if (NestingDepth(text) > MaxDepth) {
        d.error = "nested deeper than " + std::to_string(MaxDepth) + " levels";
    } else {
        auto doc = std::make_shared<JsonValue::Doc>();
        doc->source = sourceName;
        // With exceptions off, bad syntax comes back as a discarded value, which the next test
        // turns into an error.
        doc->root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (doc->root.is_discarded()) {
            d.error = "not valid JSON";
        } else {
            d.doc = std::move(doc);
            d.ok = true;
        }
    }
    if (!d.ok && !quiet) Log::Error("{}: {}", d.source, d.error);
    return d;
}

// Binary mode keeps the measured size equal to the bytes read, with no newline conversion.
// Failures here are logged directly because Parse is not reached.
JsonDocument JsonDocument::LoadFile(const std::string& path, size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        JsonDocument d;
        d.source = path;
        d.error = "cannot be opened";
        Log::Error("{}: {}", path, d.error);
        return d;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // Tested before the buffer is allocated. A negative size means tellg failed, and it must be
    // caught before the cast makes it huge.
    if (size < 0 || static_cast<size_t>(size) > maxBytes) {
        JsonDocument d;
        d.source = path;
        d.error = "larger than " + std::to_string(maxBytes) + " bytes";
        Log::Error("{}: {}", path, d.error);
        return d;
    }
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), size);
    return Parse(text, path, maxBytes);
}

JsonDocument JsonDocument::LoadAsset(std::string_view relative, size_t maxBytes) {
    return LoadFile(AssetPath(relative), maxBytes);
}

// The root path is empty, so the first step gives "/key". The value shares the Doc and may outlive
// this JsonDocument.
JsonValue JsonDocument::Root() const {
    if (!doc) return JsonValue();
    return JsonValue(doc, &doc->root, "");
}

int JsonDocument::ReadErrors() const { return doc ? doc->errors : 0; }

}  // namespace Engine
