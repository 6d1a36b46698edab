#pragma once
// `smallcity prefs dump|get KEY|set KEY int|float|string VALUE|delete KEY`: reads and edits the preference
// store of a data directory.
#include <string>
#include <vector>

// args: the words after "prefs" (a leading "prefs" is skipped). dataDir: the `--data-dir` value, or empty
// for the default data directory. Returns the exit code: 0 ok, 1 missing key, 2 usage, 3 store unusable.
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir);
