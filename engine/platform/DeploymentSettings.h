#pragma once
// Settings of a deployment that are not the game's to decide: the addresses of remote services and the
// HTTP limits. They come from a JSON file, never from the code:
//
//   { "urls": { "switchFile": "https://...", "locationService": "https://..." },
//     "http": { "connectTimeoutSeconds": 5, "timeoutSeconds": 10, "maxBodyBytes": 65536 } }
//
// The file is $SC_DEPLOYMENT_FILE when set, else "deployment.json" in the data directory, else
// "deployment.json" in the assets folder. A missing file leaves every address unset (the features that
// need one log their failure and carry on).
#include "engine/platform/HttpClient.h"

#include <map>
#include <string>
#include <string_view>

namespace Engine {

class DeploymentSettings {
public:
    static DeploymentSettings& Instance();

    // Replaces what was loaded; false (logged) when the file is missing or not a JSON object. Entries of
    // the wrong type and addresses that are not http or https are logged and left out.
    bool Load(const std::string& path);
    bool LoadText(std::string_view text, const std::string& sourceName);
    // Loads the first file that exists of the list above; false when none does (logged as information).
    bool LoadDefault(const std::string& dataDir);
    void Clear();

    // The address under "urls"/key; empty (and an error naming the key) when it is not set.
    std::string Url(std::string_view key) const;
    bool HasUrl(std::string_view key) const;
    HttpRequestOptions HttpOptions() const;  // defaults where the file says nothing
    const std::string& Source() const { return source; }

private:
    std::map<std::string, std::string, std::less<>> urls;
    HttpRequestOptions http;
    std::string source;
};

}  // namespace Engine
