/*
 * Reads service addresses and HTTP limits from one JSON file into a single shared object.
 * LoadDefault picks a file, Load checks that it exists and is small enough, and LoadText replaces
 * the stored values. Each load starts by clearing or ends up cleared, so a failed one leaves no
 * addresses and the default limits, not the previous settings. A bad entry inside a valid object
 * is reported and skipped without failing the load.
 */
#include "engine/platform/DeploymentSettings.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Engine {

namespace {
constexpr size_t MaxFileBytes = 1u << 20;

// The match is case-sensitive and looks at the scheme only, not at what follows it.
bool IsWebAddress(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }
}  // namespace

DeploymentSettings& DeploymentSettings::Instance() {
    static DeploymentSettings settings;
    return settings;
}

void DeploymentSettings::Clear() {
    urls.clear();
    http = {};
    source.clear();
}

bool DeploymentSettings::Load(const std::string& path) {
    std::error_code ec;
    // The error_code overloads report through ec instead of throwing, so an unreadable path ends
    // as a logged failure.
    if (!std::filesystem::is_regular_file(path, ec)) {
        Clear();
        Log::Error("Deployment settings '{}' not found.", path);
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in || size > MaxFileBytes) {
        Clear();
        Log::Error("Deployment settings '{}' cannot be read{}.", path, size > MaxFileBytes ? " (too large)" : "");
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadText(text, path);
}

bool DeploymentSettings::LoadText(std::string_view text, const std::string& sourceName) {
    Clear();
    JsonDocument doc = JsonDocument::Parse(text, sourceName, MaxFileBytes);
    if (!doc.Ok()) return false;
    JsonValue root = doc.Root();
    if (!root.IsObject()) {
        root.ReportError("expected an object");
        return false;
    }
    // Set only once the root is known to be an object, so an empty source means that nothing is
    // loaded.
    source = sourceName;
    JsonValue u = root["urls"];
    // An absent section is fine; one of the wrong type is reported, and reading goes on with the
    // other section.
    if (u.Exists() && !u.IsObject()) u.ReportError("expected an object");
    if (u.IsObject()) {
        for (const std::string& key : u.Keys()) {
            JsonValue v = u[key];
            if (!v.IsString()) {
                v.ReportError("expected a string");
                continue;
            }
            std::string url = v.String();
            if (!IsWebAddress(url)) {
                v.ReportError("expected an http:// or https:// address");
                continue;
            }
            urls[key] = std::move(url);
        }
    }
    JsonValue h = root["http"];
    if (h.Exists() && !h.IsObject()) h.ReportError("expected an object");
    if (h.IsObject()) {
        // A fresh set of defaults supplies the fallback for each key the section omits.
        const HttpRequestOptions d;
        const float connect = h["connectTimeoutSeconds"].Float(d.connectTimeoutSeconds);
        const float total = h["timeoutSeconds"].Float(d.timeoutSeconds);
        const int64_t cap = h["maxBodyBytes"].Int64(static_cast<int64_t>(d.maxBodyBytes));
        const int redirects = h["maxRedirects"].Int(d.maxRedirects);
        // Out-of-range numbers are clamped to something that still bounds a request.
        http.connectTimeoutSeconds = std::clamp(connect, 0.1f, 120.0f);
        http.timeoutSeconds = std::clamp(total, 0.1f, 600.0f);
        // Clamped while still signed: -1 becomes 1, where a cast first would turn it into a huge
        // size and lift the cap. The upper bound is 64 MiB.
        http.maxBodyBytes = static_cast<size_t>(std::clamp<int64_t>(cap, 1, int64_t(64) << 20));
        http.maxRedirects = std::clamp(redirects, 0, 20);
    }
    return true;
}

bool DeploymentSettings::LoadDefault(const std::string& dataDir) {
    // A non-empty variable is final: if its file fails to load, the other places are not tried.
    if (const char* env = std::getenv("SC_DEPLOYMENT_FILE"); env && *env) return Load(env);
    std::error_code ec;
    for (const std::string& p :
         {(std::filesystem::path(dataDir) / "deployment.json").string(), AssetPath("deployment.json")}) {
        // The first file that exists decides, so a malformed one in the data directory is not
        // replaced by the one in the assets.
        if (std::filesystem::is_regular_file(p, ec)) return Load(p);
    }
    Clear();
    Log::Info("No deployment settings found; remote services are off.");
    return false;
}

bool DeploymentSettings::HasUrl(std::string_view key) const { return urls.find(key) != urls.end(); }

std::string DeploymentSettings::Url(std::string_view key) const {
    auto it = urls.find(key);
    if (it == urls.end()) {
        Log::Error("Deployment setting 'urls/{}' is not set{}.", key, source.empty() ? "" : " in '" + source + "'");
        return {};
    }
    return it->second;
}

HttpRequestOptions DeploymentSettings::HttpOptions() const { return http; }

}  // namespace Engine
