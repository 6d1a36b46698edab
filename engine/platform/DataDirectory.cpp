/*
 * Picks the data folder from the override, then the environment, then the working directory, and
 * leaves creating it to a separate call.
 */
#include "engine/platform/DataDirectory.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Engine {

namespace {
constexpr const char* AppFolder = "smallcity";

// XDG: a relative value is invalid and must be ignored.
const char* AbsoluteEnv(const char* name) {
    // An empty value fails the slash test too, so it counts as unset.
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? v : nullptr;
}
}  // namespace

std::string ResolveDataDirectory(std::string_view overridePath) {
    namespace fs = std::filesystem;
    // An override is taken as it stands; it may be relative, and no application folder is
    // appended.
    if (!overridePath.empty()) return std::string(overridePath);
    if (const char* xdg = AbsoluteEnv("XDG_DATA_HOME")) return (fs::path(xdg) / AppFolder).string();
    if (const char* home = AbsoluteEnv("HOME")) return (fs::path(home) / ".local" / "share" / AppFolder).string();
    return (fs::current_path() / "smallcity-data").string();
}

bool EnsureDirectory(const std::string& path) {
    std::error_code ec;
    // A directory that already exists is not an error.
    std::filesystem::create_directories(path, ec);
    if (ec) {
        Log::Error("Cannot create the directory '{}' ({}).", path, ec.message());
        return false;
    }
    return true;
}

}  // namespace Engine
