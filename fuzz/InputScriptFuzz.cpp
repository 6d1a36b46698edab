// Input scripts (recorded input, replays): bad lines are counted and dropped, and what was kept writes
// back to a script that reads the same with no error.
#include "FuzzSupport.h"

#include "engine/input/InputScript.h"

#include <cmath>

using Engine::InputScript;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const InputScript s = InputScript::Parse(Fuzz::Text(data, size), "fuzz");
    FUZZ_CHECK(s.errors >= 0);
    uint64_t last = 0;
    for (const auto& l : s.lines) {
        FUZZ_CHECK(l.frame >= last && l.frame <= InputScript::MaxFrame);
        FUZZ_CHECK(std::isfinite(l.value) && std::isfinite(l.position.x) && std::isfinite(l.position.y));
        last = l.frame;
    }
    const InputScript again = InputScript::Parse(s.ToText(), "rewritten");
    FUZZ_CHECK(again.errors == 0);
    FUZZ_CHECK(again.lines.size() == s.lines.size());
    FUZZ_CHECK(again.FrameCount() == s.FrameCount());
    for (size_t i = 0; i < s.lines.size(); ++i) {
        FUZZ_CHECK(again.lines[i].frame == s.lines[i].frame && again.lines[i].kind == s.lines[i].kind &&
                   again.lines[i].name == s.lines[i].name);
    }
    return 0;
}
