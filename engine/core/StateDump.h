#pragma once
// The headless state dump (--dump-state FILE): a JSON object that each subsystem extends through a
// registered contributor. Paths are '/'-separated ("hero/position"); vectors are written as [x, y, z].
#include "engine/core/MathUtil.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class World;

class StateDumpSink {
public:
    StateDumpSink();
    ~StateDumpSink();
    StateDumpSink(const StateDumpSink&) = delete;
    StateDumpSink& operator=(const StateDumpSink&) = delete;

    void Set(std::string_view path, double value);
    void Set(std::string_view path, int value) { Set(path, static_cast<double>(value)); }
    void Set(std::string_view path, float value) { Set(path, static_cast<double>(value)); }
    void Set(std::string_view path, bool value);
    void Set(std::string_view path, std::string_view value);
    void Set(std::string_view path, const char* value) { Set(path, std::string_view(value)); }
    void Set(std::string_view path, const Vec3& value);
    void SetNull(std::string_view path);  // JSON null: "none"

    std::string Text() const;  // pretty JSON

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

using StateDumpFn = std::function<void(World&, StateDumpSink&)>;

// Replaces an earlier contributor of the same name. Contributors run in name order.
void RegisterStateDump(std::string name, StateDumpFn fn);
std::string WriteStateDump(World& world);

}  // namespace Engine
