#include "app/PrefsCommand.h"

#include <iostream>

#if HAVE_SC_PLATFORM
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PreferenceTool.h"
#endif

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir) {
#if HAVE_SC_PLATFORM
    // Store problems are reported by the tool itself; keep the log's lines for real errors only.
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    return Engine::RunPreferenceTool(args, Engine::ResolveDataDirectory(dataDir), std::cout, std::cerr);
#else
    (void)args;
    (void)dataDir;
    std::cerr << "this build has no preference store\n";
    return 3;
#endif
}
