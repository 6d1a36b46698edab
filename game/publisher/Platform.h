#pragma once
// The store builds an ad-parameter set can be for, and the kinds of native ad.
#include <optional>
#include <string_view>

namespace Kovra::ADParam {

enum class Platform { vivoApk, vivoRpk, oppoApk, oppoRpk, huaweiApk, huaweiRpk, xiaomiApk, xiaomiRpk };

enum class NativeType { Other, Pause, Result };

std::string_view PlatformName(Platform platform);  // "vivoApk"
std::optional<Platform> ParsePlatform(std::string_view name);
std::string_view NativeTypeName(NativeType type);                  // "Other"
std::optional<NativeType> ParseNativeType(std::string_view name);  // "Other", "Pause", "Result"

}  // namespace Kovra::ADParam
