// The JSON reader: any bytes parse or are refused without throwing, and every typed read of an accepted
// document answers its value or its default.
#include "FuzzSupport.h"

#include "engine/core/Json.h"

#include <cmath>
#include <utility>
#include <vector>

using Engine::JsonDocument;
using Engine::JsonValue;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const JsonDocument doc = JsonDocument::Parse(Fuzz::Text(data, size), "fuzz.json");
    if (!doc.Ok()) {
        FUZZ_CHECK(!doc.Error().empty());
        return 0;
    }
    // Only zeros follow a NUL byte of an accepted text: nothing is skipped unread.
    if (const size_t nul = Fuzz::Text(data, size).find('\0'); nul != std::string_view::npos)
        FUZZ_CHECK(Fuzz::Text(data, size).find_first_not_of('\0', nul) == std::string_view::npos);
    // Walk the document without recursion, reading every value every way.
    std::vector<std::pair<JsonValue, int>> stack{{doc.Root(), 0}};
    for (int visited = 0; !stack.empty() && visited < 4096; ++visited) {
        auto [v, depth] = stack.back();
        stack.pop_back();
        const double d = v.Double(-1.0);
        const float f = v.Float(-1.0f);
        FUZZ_CHECK(std::isfinite(d) && std::isfinite(f));
        if (!v.IsNumber()) FUZZ_CHECK(d == -1.0 && v.Int(-1) == -1 && v.Int64(-1) == -1);
        if (!v.IsString()) FUZZ_CHECK(v.String("none") == "none");
        (void)v.Bool(false);
        if (depth < 16) (void)v.Dump();
        FUZZ_CHECK(!v[v.Size() + 1].Exists());
        if (v.IsObject()) {
            for (const std::string& k : v.Keys()) {
                FUZZ_CHECK(v[k].Exists());
                stack.push_back({v[k], depth + 1});
            }
        } else if (v.IsArray()) {
            for (size_t i = 0; i < v.Size() && i < 64; ++i) stack.push_back({v[i], depth + 1});
        }
    }
    // What an accepted document writes out parses again.
    const JsonDocument again = JsonDocument::Parse(doc.Root().Dump(), "dumped.json");
    FUZZ_CHECK(again.Ok());
    return 0;
}
