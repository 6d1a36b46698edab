/*
 * Adds options to a CLI11 app that take their value as text and parse it here. Each Add function
 * registers a callback that holds the target by reference and the limits by value, so the target
 * must still exist when the command line is parsed. The integer options share ParseWholeNumber,
 * which returns sign and magnitude apart; the float option does its own parsing. A bad value
 * throws CLI::ValidationError before the target is written.
 */
#include "app/CommandLineValues.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <system_error>

namespace App::Main {

namespace {

std::string Range(int64_t lowest, uint64_t highest) {
    return fmt::format("a whole number from {} to {}", lowest, highest);
}

// Keeps a pasted value readable in the message.
std::string Shown(const std::string& text) {
    return text.size() > 40 ? "\"" + text.substr(0, 40) + "...\"" : "\"" + text + "\"";
}

// A whole number written in decimal, from lowest to highest; its sign and size apart, so that no value
// wraps on the way in. problem: the message when false.
bool ParseWholeNumber(const std::string& text, int64_t lowest, uint64_t highest, uint64_t& magnitude, bool& negative,
                      std::string& problem) {
    // The message is built first so that each early return already has it; success clears it.
    problem = "expected " + Range(lowest, highest) + ", not " + Shown(text);
    negative = !text.empty() && text[0] == '-';
    // Skips one sign by hand, since from_chars takes none for an unsigned number. "+-5" still
    // fails, because "-5" is left over.
    const char* begin = text.data() + (negative || (!text.empty() && text[0] == '+') ? 1 : 0);
    const char* end = text.data() + text.size();
    // Catches an empty text and a lone sign.
    if (begin == end) return false;
    const auto r = std::from_chars(begin, end, magnitude);
    // The pointer check refuses trailing characters as in "12x"; the error code refuses a number
    // too big for 64 bits.
    if (r.ptr != end || r.ec != std::errc()) return false;
    // "-0" counts as plain 0, so it passes where the lowest value is 0.
    if (negative && magnitude == 0) negative = false;
    if (negative) {
        // Gets the size of lowest without negating it directly, which would overflow for the
        // smallest int64_t. For -5: -(-4) + 1 = 5, so 5 passes and 6 fails.
        if (lowest >= 0 || magnitude > static_cast<uint64_t>(-(lowest + 1)) + 1) return false;
    } else {
        // lowest is compared only when positive; a negative one would turn into a huge number in
        // the cast.
        if (magnitude > highest || (lowest > 0 && magnitude < static_cast<uint64_t>(lowest))) return false;
    }
    problem.clear();
    return true;
}

}  // namespace

CLI::Option* AddIntOption(CLI::App& cli, const std::string& name, int& target, int lowest, int highest,
                          const std::string& description) {
    return cli
        .add_option_function<std::string>(
            name,
            [&target, name, lowest, highest](const std::string& text) {
                uint64_t m = 0;
                bool negative = false;
                std::string problem;
                // highest must be 0 or more here, as it is passed on as unsigned.
                if (!ParseWholeNumber(text, lowest, static_cast<uint64_t>(highest), m, negative, problem))
                    throw CLI::ValidationError(name, problem);
                // Negated in 64 bits, because the magnitude of the smallest int, 2147483648, does
                // not fit an int.
                target = negative ? static_cast<int>(-static_cast<int64_t>(m)) : static_cast<int>(m);
            },
            description)
        ->type_name("INT");
}

CLI::Option* AddUnsignedOption(CLI::App& cli, const std::string& name, uint64_t& target, uint64_t highest,
                               const std::string& description) {
    return cli
        .add_option_function<std::string>(
            name,
            [&target, name, highest](const std::string& text) {
                uint64_t m = 0;
                bool negative = false;
                std::string problem;
                if (!ParseWholeNumber(text, 0, highest, m, negative, problem))
                    throw CLI::ValidationError(name, problem);
                target = m;
            },
            description)
        ->type_name("UINT");
}

CLI::Option* AddFloatOption(CLI::App& cli, const std::string& name, float& target, float lowest, float highest,
                            const std::string& description) {
    return cli
        .add_option_function<std::string>(
            name,
            [&target, name, lowest, highest](const std::string& text) {
                float v = 0.0f;
                const char* end = text.data() + text.size();
                const auto r = std::from_chars(text.data(), end, v);
                // from_chars accepts "nan" and "inf", and NaN would slip through both range
                // comparisons, hence isfinite. A leading plus is refused here, unlike in the whole
                // numbers.
                if (text.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(v) || v < lowest ||
                    v > highest)
                    throw CLI::ValidationError(
                        name, fmt::format("expected a number from {} to {}, not {}", lowest, highest, Shown(text)));
                target = v;
            },
            description)
        ->type_name("NUMBER");
}

CLI::Option* AddPathOption(CLI::App& cli, const std::string& name, std::string& target,
                           const std::string& description) {
    return cli
        .add_option_function<std::string>(
            name,
            [&target, name](const std::string& text) {
                if (text.empty()) throw CLI::ValidationError(name, "expected a folder, not an empty path");
                target = text;
            },
            description)
        ->type_name("PATH");
}

}  // namespace App::Main
