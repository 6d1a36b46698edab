/*
 * Sends log lines to stderr and to registered sinks, and counts errors and warnings. One shared
 * state, guarded by its mutex, holds the sinks, the console settings and the counts. Write counts
 * and prints under the lock, then calls copies of the sinks after releasing it. A LogCapture is a
 * sink that stores lines while it lives and can switch the console off meanwhile.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
    int errors = 0;
    int warnings = 0;
    int captures = 0;
};

// Built on the first call, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Sinks are copied and called outside the lock. The mutex is not recursive, so a sink that
    // logs or removes itself would otherwise deadlock.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        // Counted before the console test, so hidden lines still count.
        if (level == LogLevel::Error) ++s.errors;
        if (level == LogLevel::Warning) ++s.warnings;
        if (s.consoleEnabled && level >= s.consoleLevel) {
            // The length is passed along because a string_view need not end in a NUL.
            std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
        }
        sinks.reserve(s.sinks.size());
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // An unknown id removes nothing.
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}

int Log::ErrorCount() {
    std::lock_guard lock(State().mutex);
    return State().errors;
}

int Log::WarningCount() {
    std::lock_guard lock(State().mutex);
    return State().warnings;
}

void Log::ResetCounts() {
    std::lock_guard lock(State().mutex);
    State().errors = 0;
    State().warnings = 0;
}

int Log::ActiveCaptures() {
    std::lock_guard lock(State().mutex);
    return State().captures;
}

LogCapture::LogCapture(bool silenceConsole) {
    // AddSink takes the mutex itself, so it has to finish before the lock below.
    sinkId = Log::AddSink([this](LogLevel level, std::string_view text) {
        lines.push_back({level, std::string(text)});
    });
    std::lock_guard lock(State().mutex);
    ++State().captures;
    if (silenceConsole) {
        // Remembers whether this capture turned the console off. A nested capture finds it already
        // off and leaves turning it on to the outer one.
        restoreConsole = State().consoleEnabled;
        State().consoleEnabled = false;
    }
}

LogCapture::~LogCapture() {
    // The sink holds a pointer to this object, so it is removed before the lines are destroyed,
    // and before the lock, which RemoveSink also takes.
    Log::RemoveSink(sinkId);
    std::lock_guard lock(State().mutex);
    --State().captures;
    if (restoreConsole) State().consoleEnabled = true;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const Line& l : lines) n += l.level == level ? 1 : 0;
    return n;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const Line& l : lines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const Line& l : lines)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace Engine
