/*
 * Builds a JSON tree from slash-separated paths and prints it. WriteStateDump fills in the basic
 * world values, then passes the same sink to each registered contributor, and Text serialises the
 * result.
 */
#include "engine/core/StateDump.h"

#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>

namespace Engine {

struct StateDumpSink::Impl {
    nlohmann::json root = nlohmann::json::object();

    // Walks one key per segment, creating what is absent: "hero/position" makes root["hero"], then
    // returns its "position" node for the caller to assign.
    nlohmann::json& At(std::string_view path) {
        nlohmann::json* node = &root;
        while (true) {
            size_t slash = path.find('/');
            std::string key(path.substr(0, slash));
            // A plain value in the way is replaced: setting "a" and then "a/b" loses the first
            // value.
            if (!node->is_object()) *node = nlohmann::json::object();
            node = &(*node)[key];
            if (slash == std::string_view::npos) return *node;
            path.remove_prefix(slash + 1);
        }
    }
};

namespace {

std::map<std::string, StateDumpFn>& Contributors() {
    static std::map<std::string, StateDumpFn> map;
    return map;
}

// JSON has no NaN or infinity, so these are written as 0.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

StateDumpSink::StateDumpSink() : impl(std::make_unique<Impl>()) {}
StateDumpSink::~StateDumpSink() = default;

void StateDumpSink::Set(std::string_view path, double value) { impl->At(path) = Finite(value); }
void StateDumpSink::Set(std::string_view path, bool value) { impl->At(path) = value; }
void StateDumpSink::SetNull(std::string_view path) { impl->At(path) = nullptr; }
void StateDumpSink::Set(std::string_view path, std::string_view value) { impl->At(path) = std::string(value); }
void StateDumpSink::Set(std::string_view path, const Vec3& v) {
    impl->At(path) = nlohmann::json::array({Finite(v.x), Finite(v.y), Finite(v.z)});
}

std::string StateDumpSink::Text() const {
    // Invalid UTF-8 becomes a replacement character; the strict handler would throw.
    return impl->root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

void RegisterStateDump(std::string name, StateDumpFn fn) { Contributors()[std::move(name)] = std::move(fn); }

std::string WriteStateDump(World& world) {
    StateDumpSink sink;
    sink.Set("frame", static_cast<double>(world.GetTime().FrameCount()));
    sink.Set("gameTime", world.GetTime().GameTime());
    sink.Set("scene", world.ActiveScene().Name());
    sink.Set("timeScale", world.GetTime().TimeScale());
    // Runs after the basic values, so a contributor that sets "scene" overrides the one above.
    for (auto& [name, fn] : Contributors())
        if (fn) fn(world, sink);
    return sink.Text();
}

}  // namespace Engine
