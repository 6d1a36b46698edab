/*
 * Reports failed SC_CHECK conditions, either by logging and answering false so that the caller can
 * recover, or by printing to stderr and aborting.
 */
#include "engine/core/Check.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace Engine::Detail {
namespace {

// "World.cpp" rather than the build machine's full path.
std::string_view BaseName(const char* file) {
    std::string_view f(file);
    // Without a slash the name is kept whole.
    if (auto slash = f.rfind('/'); slash != std::string_view::npos) f.remove_prefix(slash + 1);
    return f;
}

}  // namespace

bool CheckFailed(const char* condition, const char* file, int line) {
    Log::Error("Check failed: {} ({}:{})", condition, BaseName(file), line);
    return false;
}

bool CheckAbort(const char* condition, const char* file, int line) {
    const std::string_view base = BaseName(file);
    std::fprintf(stderr, "Check failed: %s (%.*s:%d)\n", condition, static_cast<int>(base.size()), base.data(), line);
    // abort() need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

}  // namespace Engine::Detail
