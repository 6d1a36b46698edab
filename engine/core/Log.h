#pragma once
// Three-level log. Lines go to stderr and to any attached sinks (tests capture them).
// Errors are counted so the headless app can fail a run that logged one.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Lines below this level are not printed to stderr (sinks still get everything).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);

    static int ErrorCount();
    static int WarningCount();
    static void ResetCounts();

    // How many LogCapture scopes are alive. A line written while one is alive counts as captured (the
    // test main fails a test that logs an error nobody captured).
    static int ActiveCaptures();
};

// Captures every line written while it lives, on any thread; by default keeps them off stderr. Tests that
// provoke an error on purpose hold one around the call and assert on the line.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines; }
    int Count(LogLevel level) const;
    bool Contains(std::string_view text) const;  // any line containing text
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
    int sinkId = -1;
    bool restoreConsole = false;
};

}  // namespace Engine
