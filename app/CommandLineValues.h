#pragma once
// Options of the game's command line whose bad values get a plain message ("--ticks: expected a whole
// number from 0 to 1000000000, not \"-5\"") instead of the library's own. Every value is checked as text:
// no sign wraps round, no rounding, no NaN.
#include <cstdint>
#include <string>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace App::Main {

CLI::Option* AddIntOption(CLI::App& cli, const std::string& name, int& target, int lowest, int highest,
                          const std::string& description);
CLI::Option* AddUnsignedOption(CLI::App& cli, const std::string& name, uint64_t& target, uint64_t highest,
                               const std::string& description);
// A finite number from lowest to highest (NaN and infinities are refused).
CLI::Option* AddFloatOption(CLI::App& cli, const std::string& name, float& target, float lowest, float highest,
                            const std::string& description);
// A path that must not be empty (an empty one would mean "the default" and surprise whoever typed it).
CLI::Option* AddPathOption(CLI::App& cli, const std::string& name, std::string& target, const std::string& description);

}  // namespace App::Main
