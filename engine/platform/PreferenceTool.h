#pragma once
// The `prefs` command for players and maintainers: reads and edits the preference store of a data
// directory.
//
//   prefs dump                          every key in byte order: <kind> <key> <value>, key and string
//                                       values as JSON strings (so quotes, "|", ">" and newlines stay readable)
//   prefs get KEY                       the value alone (strings raw); exit 1 when missing
//   prefs set KEY int|float|string VALUE
//   prefs delete KEY
//
// Returns the process exit code: 0 success, 1 missing key, 2 usage error, 3 the store cannot be used.
#include <iosfwd>
#include <string>
#include <vector>

namespace Engine {

int RunPreferenceTool(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                      std::ostream& err);

}  // namespace Engine
