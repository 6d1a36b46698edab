#include "app/PrefsCommand.h"

#include <iostream>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PreferenceTool.h"

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir) {
    // Store problems are reported by the tool itself; keep the log's lines for real errors only.
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    return Engine::RunPreferenceTool(args, Engine::ResolveDataDirectory(dataDir), std::cout, std::cerr);
}
