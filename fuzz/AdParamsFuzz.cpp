// The ad-parameter asset: any text that is a JSON object gives a parameter set with every value in its
// range (bad ones logged and defaulted) and at least one store build's parameters; anything else, or a
// text over the size cap, is refused. Nothing throws.
#include "FuzzSupport.h"

#include "engine/core/Json.h"
#include "game/publisher/AdParamScriptObject.h"

#include <optional>
#include <string>

using Kovra::ADParam::AdParamScriptObject;

namespace {

std::optional<AdParamScriptObject> Parse(std::string_view text) {
    try {
        return AdParamScriptObject::Parse(text, "广告参数SO.json");
    } catch (...) {
        Fuzz::Fail("the ad parameters threw", __FILE__, __LINE__);
    }
}

void CheckDate(const Kovra::ADParam::SerializableDateTime& d) {
    FUZZ_CHECK(d.year >= 1970 && d.year <= 9999);
    FUZZ_CHECK(d.month >= 1 && d.month <= 12);
    FUZZ_CHECK(d.day >= 1 && d.day <= 31);
    FUZZ_CHECK(d.hour >= 0 && d.hour <= 23);
    FUZZ_CHECK(d.minute >= 0 && d.minute <= 59);
    FUZZ_CHECK(d.second >= 0 && d.second <= 59);
}

void CheckTime(const Kovra::ADParam::time_h_m& t) {
    FUZZ_CHECK(t.hour >= 0 && t.hour <= 23);
    FUZZ_CHECK(t.minute >= 0 && t.minute <= 59);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const std::string_view text = Fuzz::Text(data, size);
    const std::optional<AdParamScriptObject> so = Parse(text);
    const Engine::JsonDocument doc =
        Engine::JsonDocument::Parse(text, "expected", AdParamScriptObject::MaxFileBytes, /*quiet=*/true);
    FUZZ_CHECK(so.has_value() == (doc.Ok() && doc.Root().IsObject()));
    if (!so) return 0;
    FUZZ_CHECK(Fuzz::IsUtf8(text));
    FUZZ_CHECK(so->readErrors >= 0);
    CheckDate(so->limitTime);
    CheckDate(so->limitTime_treasure);
    CheckTime(so->limitStrategy.start);
    CheckTime(so->limitStrategy.end);
    FUZZ_CHECK(!so->adParams.empty());
    for (const auto& p : so->adParams) {
        FUZZ_CHECK(p.startAllData.age >= 0 && p.startAllData.age <= 99);
        FUZZ_CHECK(Kovra::ADParam::ParsePlatform(Kovra::ADParam::PlatformName(p.platform)) == p.platform);
    }
    // A text past the cap is refused whatever it says.
    std::string padded(text);
    padded.resize(AdParamScriptObject::MaxFileBytes + 1, ' ');
    FUZZ_CHECK(!Parse(padded).has_value());
    return 0;
}
