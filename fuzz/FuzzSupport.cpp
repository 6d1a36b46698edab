#include "FuzzSupport.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace Fuzz {

void Quiet() {
    static const bool once = [] {
        const char* wanted = std::getenv("SC_FUZZ_LOG");
        Engine::Log::SetConsoleEnabled(wanted && *wanted && *wanted != '0');
        return true;
    }();
    (void)once;
}

void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

}  // namespace Fuzz
