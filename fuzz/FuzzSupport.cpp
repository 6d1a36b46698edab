/*
 * Gives the fuzz targets a log switch set once per process, a failure that aborts, and a UTF-8
 * validator that walks the text one sequence at a time.
 */
#include "FuzzSupport.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace Fuzz {

void Quiet() {
    // The static initializer runs on the first call only, so a target can call this for every
    // input; later changes to the variable have no effect.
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

bool IsUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    auto in = [](unsigned char c, unsigned from, unsigned to) { return c >= from && c <= to; };
    while (p < end) {
        const unsigned char c = *p;
        size_t n = 0;                   // continuation bytes
        unsigned lo = 0x80, hi = 0xBF;  // the range of the first continuation byte
        if (c <= 0x7F) {
            n = 0;
        } else if (in(c, 0xC2, 0xDF)) {
            n = 1;
        } else if (in(c, 0xE0, 0xEF)) {
            n = 2;
            // For example, E0 9F BF would encode U+07FF, which fits in two bytes, so the second
            // byte must start at A0.
            if (c == 0xE0) lo = 0xA0;  // overlong
            if (c == 0xED) hi = 0x9F;  // surrogates
        } else if (in(c, 0xF0, 0xF4)) {
            n = 3;
            if (c == 0xF0) lo = 0x90;  // overlong
            if (c == 0xF4) hi = 0x8F;  // past U+10FFFF
        } else {
            return false;
        }
        // The distance includes the lead byte: E2 82 at the end leaves 2 with n = 2, and is
        // refused before p[2] is read.
        if (static_cast<size_t>(end - p) <= n) return false;
        for (size_t k = 1; k <= n; ++k) {
            if (!in(p[k], k == 1 ? lo : 0x80, k == 1 ? hi : 0xBF)) return false;
        }
        p += n + 1;
    }
    return true;
}

}  // namespace Fuzz
