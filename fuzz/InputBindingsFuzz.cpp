// Player key bindings: a damaged file gives well-formed bindings or none, and accepted bindings write out
// and read back the same.
#include "FuzzSupport.h"

#include "engine/input/InputBindings.h"

#include <cmath>

using namespace Engine;

namespace {

bool RoundTrips(const InputRef& r) {
    const auto back = ParseInputRef(FormatInputRef(r));
    return back && *back == r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    InputBindings b;
    const bool ok = b.ParseText(Fuzz::Text(data, size), "fuzz.json");
    if (!ok) FUZZ_CHECK(b.buttons.empty() && b.axes.empty());
    FUZZ_CHECK(b.deadZone >= 0.0f && b.deadZone <= 0.95f);
    FUZZ_CHECK(b.triggerThreshold >= 0.0f && b.triggerThreshold <= 1.0f);
    FUZZ_CHECK(std::isfinite(b.mouseSensitivity) && b.mouseSensitivity >= 0.0f);
    for (const ButtonBinding& bb : b.buttons)
        for (const InputRef& r : bb.inputs) FUZZ_CHECK(RoundTrips(r));
    for (const AxisBinding& ab : b.axes) {
        for (const InputRef& r : ab.negative) FUZZ_CHECK(!r.IsAnalog() && RoundTrips(r));
        for (const InputRef& r : ab.positive) FUZZ_CHECK(!r.IsAnalog() && RoundTrips(r));
        for (const InputRef& r : ab.analog) FUZZ_CHECK(r.IsAnalog() && RoundTrips(r));
    }
    // Input names on their own, as the bindings screen reads them.
    if (size <= 64) {
        if (const auto ref = ParseInputRef(Fuzz::Text(data, size))) FUZZ_CHECK(RoundTrips(*ref));
    }
    if (ok) {
        InputBindings again;
        FUZZ_CHECK(again.ParseText(b.ToJson(), "rewritten.json"));
        FUZZ_CHECK(again.buttons.size() == b.buttons.size() && again.axes.size() == b.axes.size());
        FUZZ_CHECK(again.mouseLookButton == b.mouseLookButton);
    }
    return 0;
}
