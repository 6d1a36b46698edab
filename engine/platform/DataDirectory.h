#pragma once
// Where the player's data lives (the preference store, screenshots). The `--data-dir` option overrides
// the default: $XDG_DATA_HOME/smallcity, else $HOME/.local/share/smallcity, else ./smallcity-data.
#include <string>
#include <string_view>

namespace Engine {

// The data directory for an optional override (empty: the default). Does not create it.
std::string ResolveDataDirectory(std::string_view overridePath = {});

// Creates the directory and its parents; false (logged) when that fails.
bool EnsureDirectory(const std::string& path);

}  // namespace Engine
