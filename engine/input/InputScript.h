#pragma once
// Recorded input: one line per change, "<frame> <kind> <name> <value...>", in frame order. The format is
// documented in docs/input-script.md. Frames count from 0, the first frame of the recording.
#include "engine/input/InputTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct InputScriptLine {
    enum class Kind : uint8_t { Button, Axis, Key, Touch, Screen, Device, Command };
    uint64_t frame = 0;
    Kind kind = Kind::Button;
    std::string name;    // button or axis name; key name; device name; a console command line
    float value = 0.0f;  // button and key: 1 down, 0 up; axis: the value; screen: dpi
    int id = 0;          // touch: finger id; screen: width
    int id2 = 0;         // screen: height
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    int sourceLine = 0;  // line number in the parsed text (1 = first); 0 when made in memory
};

class InputScript {
public:
    static constexpr size_t MaxBytes = 64u << 20;
    // The latest frame a line may have; an "end" line's count may be one more (a larger number is a bad line).
    static constexpr uint64_t MaxFrame = 1ull << 34;
    static constexpr int MaxLoggedErrors = 20;  // bad lines logged one by one; the rest in one summary

    std::vector<InputScriptLine> lines;

    // Parses text. Every bad line is counted in errors, and the first MaxLoggedErrors are logged as
    // "<source>:<line>: <problem>" (then one line with the total); the good lines are kept. Frames must
    // not go backwards.
    static InputScript Parse(std::string_view text, std::string_view sourceName = "input script");
    static InputScript LoadFile(const std::string& path);
    bool SaveFile(const std::string& path) const;
    std::string ToText() const;
    static std::string FormatLine(const InputScriptLine& line);

    // Frames the script covers: its "end" line, or up to the last line's frame.
    uint64_t FrameCount() const {
        const uint64_t byLines = lines.empty() ? 0 : lines.back().frame + 1;
        return length > byLines ? length : byLines;
    }
    uint64_t length = 0;
    std::string source;  // the file (or name) it was parsed from, for messages
    int errors = 0;
    bool loaded = true;  // false when the file could not be read at all
};

// Names are written without spaces: '%', whitespace and '#' become "%XX".
std::string EscapeScriptName(std::string_view name);
std::string UnescapeScriptName(std::string_view text);

}  // namespace Engine
