#pragma once
// Shared by the fuzz targets. A target is one function, LLVMFuzzerTestOneInput, that feeds its bytes to
// one reader of outside input and then holds the result to the reader's promises; a broken promise is a
// crash, so libFuzzer (and the corpus replay in the test run) reports it like any other.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Fuzz {

// Keeps log lines off stderr (the readers log every bad input); set SC_FUZZ_LOG=1 to see them.
void Quiet();
[[noreturn]] void Fail(const char* what, const char* file, int line);

// Well-formed UTF-8 by the table of well-formed byte sequences (no overlongs, no surrogates, nothing past
// U+10FFFF); the targets' own check, kept apart from the readers they test.
bool IsUtf8(std::string_view s);

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace Fuzz

#define FUZZ_CHECK(cond)                                      \
    do {                                                      \
        if (!(cond)) ::Fuzz::Fail(#cond, __FILE__, __LINE__); \
    } while (0)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
