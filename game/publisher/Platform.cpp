/*
 * Converts the two ad enums to text and back. Each enum has one name table indexed by its value,
 * and the parsers scan the same table for an exact match. Both directions therefore agree as long
 * as a table keeps the order of its enum.
 */
#include "game/publisher/Platform.h"

#include <array>

namespace Kovra::ADParam {

namespace {
constexpr std::array<std::string_view, 8> PlatformNames = {"vivoApk",   "vivoRpk",   "oppoApk",   "oppoRpk",
                                                           "huaweiApk", "huaweiRpk", "xiaomiApk", "xiaomiRpk"};
constexpr std::array<std::string_view, 3> NativeTypeNames = {"Other", "Pause", "Result"};
}  // namespace

std::string_view PlatformName(Platform platform) {
    // A negative value becomes a huge size_t here and fails the bound test, so it also gives "?".
    const auto i = static_cast<size_t>(platform);
    return i < PlatformNames.size() ? PlatformNames[i] : std::string_view("?");
}

std::optional<Platform> ParsePlatform(std::string_view name) {
    for (size_t i = 0; i < PlatformNames.size(); ++i)
        if (PlatformNames[i] == name) return static_cast<Platform>(i);
    return std::nullopt;
}

std::string_view NativeTypeName(NativeType type) {
    const auto i = static_cast<size_t>(type);
    return i < NativeTypeNames.size() ? NativeTypeNames[i] : std::string_view("?");
}

std::optional<NativeType> ParseNativeType(std::string_view name) {
    for (size_t i = 0; i < NativeTypeNames.size(); ++i)
        if (NativeTypeNames[i] == name) return static_cast<NativeType>(i);
    return std::nullopt;
}

}  // namespace Kovra::ADParam
