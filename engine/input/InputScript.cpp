/*
 * Converts input scripts between text and a list of lines, and moves that text to and from disk.
 * LoadFile checks the size, reads the whole file and hands it to Parse, which splits each line
 * into words and checks them by kind. SaveFile goes the other way through ToText and FormatLine.
 * The two directions must stay matched: a kind or field changed in FormatLine needs the same
 * change in Parse, or saved recordings stop loading. Parse also guarantees that the kept lines
 * never go backwards in frame.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace Engine {

std::string EscapeScriptName(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        // Works on unsigned bytes so that UTF-8 bytes from 0x80 up pass through unchanged; as
        // negative chars they would fall under the <= ' ' test. "Move Left" becomes "Move%20Left"
        // and "50%" becomes "50%25". Escaping '%' itself is what lets UnescapeScriptName restore
        // the exact name.
        if (c == '%' || c == '#' || c <= ' ' || c == 0x7f) out += fmt::format("%{:02X}", c);
        else out += static_cast<char>(c);
    }
    return out;
}

std::string UnescapeScriptName(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the '%'. Anything that is not a full two-digit hex escape,
        // such as "50%" or "%zz", is kept as written.
        if (text[i] == '%' && i + 2 < text.size()) {
            unsigned v = 0;
            auto r = std::from_chars(text.data() + i + 1, text.data() + std::min(text.size(), i + 3), v, 16);
            if (r.ec == std::errc() && r.ptr == text.data() + i + 3) {
                out += static_cast<char>(v);
                // Skips the two digits; the loop's own step skips the '%'.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

namespace {

// Cuts a line at spaces and tabs. The words are views into the line, so they are valid only as
// long as its text is.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // '#' starts a comment only at the start of a word: "a #b" gives one word, while "a#b"
        // stays whole.
        if (i >= line.size() || line[i] == '#') break;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be a number: "12x" fails even though from_chars reads the 12. On failure out
// may already have been changed, so callers drop the line.
bool ParseU64(std::string_view s, uint64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool ParseInt(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool ParseFloat(std::string_view s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also accepts "inf" and "nan"; isfinite keeps them out of the script.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Shortest text that reads back as the same float.
std::string F(float v) {
    // Looks idle but turns -0 into 0, since the two compare equal; otherwise fmt would write "-0".
    if (v == 0.0f) v = 0.0f;
    return fmt::format("{}", v);
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view sourceName) {
    InputScript script;
    script.source = std::string(sourceName);
    uint64_t lastFrame = 0;
    int lineNo = 0;
    auto bad = [&](std::string_view problem) {
        // A damaged file can have a bad line in every line: the first ones tell what is wrong, the rest
        // are counted in one summary at the end.
        if (++script.errors <= MaxLoggedErrors) Log::Error("{}:{}: {}", sourceName, lineNo, problem);
    };
    size_t start = 0;
    // <= lets empty text, or the empty piece after a final line break, go through once and end at
    // the empty-line check.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        start = end + 1;
        ++lineNo;
        const auto f = Split(raw);
        if (f.empty()) {
            if (end == text.size()) break;
            continue;
        }
        if (f[0] == "version") {
            // A wrong version counts as an error, but the lines after it are still read.
            if (f.size() != 2 || f[1] != "1") bad("unsupported version");
            continue;
        }
        InputScriptLine l;
        l.sourceLine = lineNo;
        if (!ParseU64(f[0], l.frame)) {
            bad("expected a frame number");
            continue;
        }
        // Ten years of frames at 60 Hz is far past any session; larger numbers would wrap the frame count.
        // An "end" line holds a count of frames, one more than the last frame it covers.
        const bool endLine = f.size() >= 2 && f[1] == "end";
        if (l.frame > (endLine ? MaxFrame + 1 : MaxFrame)) {
            bad("frame number too large");
            continue;
        }
        // lastFrame moves only on accepted lines. After a good line at frame 10 and a bad one at
        // 50, a line at frame 12 is still accepted. Equal frames are fine, as one frame often has
        // several lines.
        if (l.frame < lastFrame) {
            bad("frame number goes backwards");
            continue;
        }
        if (f.size() < 2) {
            bad("expected a kind after the frame number");
            continue;
        }
        const std::string_view kind = f[1];
        if (kind == "button" || kind == "key") {
            l.kind = kind == "button" ? InputScriptLine::Kind::Button : InputScriptLine::Kind::Key;
            if (f.size() != 4 || (f[3] != "0" && f[3] != "1")) {
                bad("expected \"<frame> " + std::string(kind) + " <name> 0|1\"");
                continue;
            }
            l.name = UnescapeScriptName(f[2]);
            l.value = f[3] == "1" ? 1.0f : 0.0f;
            if (l.kind == InputScriptLine::Kind::Key && !KeyFromName(l.name)) {
                bad("unknown key \"" + l.name + "\"");
                continue;
            }
        } else if (kind == "axis") {
            l.kind = InputScriptLine::Kind::Axis;
            if (f.size() != 4 || !ParseFloat(f[3], l.value)) {
                bad("expected \"<frame> axis <name> <value>\"");
                continue;
            }
            l.name = UnescapeScriptName(f[2]);
        } else if (kind == "touch") {
            l.kind = InputScriptLine::Kind::Touch;
            std::optional<TouchPhase> phase;
            // The order of the tests matters: phase is read only after the assignment has shown
            // that it holds a value. Stationary is refused because it carries no change.
            if (f.size() != 6 || !ParseInt(f[2], l.id) || !(phase = TouchPhaseFromName(f[3])) ||
                *phase == TouchPhase::Stationary || !ParseFloat(f[4], l.position.x) ||
                !ParseFloat(f[5], l.position.y)) {
                bad("expected \"<frame> touch <finger> began|moved|ended|canceled <x> <y>\"");
                continue;
            }
            l.phase = *phase;
        } else if (kind == "screen") {
            l.kind = InputScriptLine::Kind::Screen;
            if (f.size() != 5 || !ParseInt(f[2], l.id) || !ParseInt(f[3], l.id2) || !ParseFloat(f[4], l.value) ||
                l.id < 1 || l.id2 < 1 || l.value <= 0.0f) {
                bad("expected \"<frame> screen <width> <height> <dpi>\"");
                continue;
            }
        } else if (kind == "device") {
            l.kind = InputScriptLine::Kind::Device;
            const auto d = f.size() == 3 ? InputSourceFromName(f[2]) : std::nullopt;
            // A name that InputSourceFromName knows is not enough; it must be one of these three
            // devices.
            if (!d || (*d != InputSource::KeyboardMouse && *d != InputSource::Gamepad && *d != InputSource::Touch)) {
                bad("expected \"<frame> device KeyboardMouse|Gamepad|Touch\"");
                continue;
            }
            l.name = std::string(f[2]);
        } else if (kind == "cmd") {
            // The rest of the line, as typed: the console splits it (quotes may hold '#').
            l.kind = InputScriptLine::Kind::Command;
            // kind is a view into raw, so its end gives the offset of the command text. Joining
            // the words of f again would lose repeated spaces and everything from a word that
            // starts with '#'.
            std::string_view rest = raw.substr(static_cast<size_t>(kind.data() + kind.size() - raw.data()));
            // A carriage return at either end goes too: written back before the line break, it would read as
            // a CRLF ending and the command would change.
            auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
            while (!rest.empty() && blank(rest.front())) rest.remove_prefix(1);
            while (!rest.empty() && blank(rest.back())) rest.remove_suffix(1);
            if (rest.empty() || rest.front() == '#') {
                bad("expected \"<frame> cmd <command>\"");
                continue;
            }
            l.name = std::string(rest);
        } else if (kind == "end") {
            if (f.size() != 2) {
                bad("expected \"<frames> end\"");
                continue;
            }
            // Goes into length, not into lines. With several end lines the largest count wins, and
            // lines after one may not have a smaller frame than its count.
            script.length = std::max(script.length, l.frame);
            lastFrame = l.frame;
            if (end == text.size()) break;
            continue;
        } else {
            bad("unknown kind \"" + std::string(kind) + "\"");
            continue;
        }
        lastFrame = l.frame;
        script.lines.push_back(std::move(l));
        if (end == text.size()) break;
    }
    // With 25 bad lines, 20 are logged one by one and this reports 25 in all, 5 not shown.
    if (script.errors > MaxLoggedErrors)
        Log::Error("{}: {} bad lines in all; {} more not shown", sourceName, script.errors,
                   script.errors - MaxLoggedErrors);
    return script;
}

InputScript InputScript::LoadFile(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Checked before reading, so an oversized file is never pulled into memory.
    if (ec || size > MaxBytes) {
        Log::Error("{}: {}", path, ec ? "cannot read the input script" : "input script is too large");
        InputScript s;
        s.loaded = false;
        s.errors = 1;
        return s;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // Tests the file stream, not ss: an empty file sets the fail bit on ss but is still a valid
    // script with no lines. A file that could not be opened is caught here.
    if (!in && !in.eof()) {
        Log::Error("{}: cannot read the input script", path);
        InputScript s;
        s.loaded = false;
        s.errors = 1;
        return s;
    }
    return Parse(ss.str(), path);
}

std::string InputScript::FormatLine(const InputScriptLine& l) {
    switch (l.kind) {
        case InputScriptLine::Kind::Button:
            // Any value other than 0 is written as 1, the only two values Parse accepts for a
            // button or key.
            return fmt::format("{} button {} {}", l.frame, EscapeScriptName(l.name), l.value != 0.0f ? 1 : 0);
        case InputScriptLine::Kind::Key: return fmt::format("{} key {} {}", l.frame, l.name, l.value != 0.0f ? 1 : 0);
        case InputScriptLine::Kind::Axis:
            return fmt::format("{} axis {} {}", l.frame, EscapeScriptName(l.name), F(l.value));
        case InputScriptLine::Kind::Touch:
            return fmt::format("{} touch {} {} {} {}", l.frame, l.id, TouchPhaseName(l.phase), F(l.position.x),
                               F(l.position.y));
        case InputScriptLine::Kind::Screen: return fmt::format("{} screen {} {} {}", l.frame, l.id, l.id2, F(l.value));
        case InputScriptLine::Kind::Device: return fmt::format("{} device {}", l.frame, l.name);
        case InputScriptLine::Kind::Command: return fmt::format("{} cmd {}", l.frame, l.name);
    }
    return {};
}

std::string InputScript::ToText() const {
    std::string out = "# Small City input script: <frame> <kind> <name> <value...>\nversion 1\n";
    for (const InputScriptLine& l : lines) {
        out += FormatLine(l);
        out += '\n';
    }
    // Keeps quiet frames at the end: with the last line at frame 4 and a length of 10 it writes
    // "10 end". A script with no frames gets no end line.
    if (FrameCount() > 0) out += fmt::format("{} end\n", FrameCount());
    return out;
}

bool InputScript::SaveFile(const std::string& path) const {
    // Written beside the target and renamed over it at the end, so a failed write leaves an
    // existing recording as it was. The inner block closes the stream before the rename, which
    // Windows can refuse for an open file.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log::Error("{}: cannot write the input script", tmp);
            return false;
        }
        out << ToText();
        // Buffered text may reach the disk only now, so a full disk shows up here, before the old
        // file is replaced.
        if (!out.flush()) {
            Log::Error("{}: writing the input script failed", tmp);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        Log::Error("{}: cannot write the input script: {}", path, ec.message());
        return false;
    }
    return true;
}

}  // namespace Engine
