// The remote switch file's body, as each store channel reads it: the switch is on only when the body is a
// JSON object whose entry for the channel ("oppo", "vivo", else "hw") is true; any other body leaves it
// off (a body that is not UTF-8 or is over the size cap is refused outright), and nothing throws.
#include "FuzzSupport.h"

#include "engine/core/Json.h"
#include "game/publisher/GameEntry.h"
#include "game/publisher/PlatformMessage.h"

#include <string>

using Kovra::PlatformMessage;

namespace {

constexpr size_t Cap = Kovra::GameEntry::MaxSwitchFileBytes;

bool Parse(std::string_view body) {
    PlatformMessage::mNetSwitch = true;  // what an earlier answer left
    try {
        return PlatformMessage::ParseSwitchFile(body);
    } catch (...) {
        Fuzz::Fail("the switch file threw", __FILE__, __LINE__);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const std::string_view body = Fuzz::Text(data, size);
    const Engine::JsonDocument doc = Engine::JsonDocument::Parse(body, "expected", Cap, /*quiet=*/true);
    const struct {
        int32_t channel;
        const char* key;
    } channels[] = {{PlatformMessage::PLATFORM_EDITOR, "hw"},
                    {PlatformMessage::PLATFORM_OPPO, "oppo"},
                    {PlatformMessage::PLATFORM_VIVO, "vivo"},
                    {PlatformMessage::PLATFORM_HUAWEI, "hw"},
                    {PlatformMessage::PLATFORM_XiaoMi, "hw"}};
    bool anyAccepted = false;
    for (const auto& c : channels) {
        PlatformMessage::mChannel = c.channel;
        const bool accepted = Parse(body);
        const bool wanted = size <= Cap && doc.Ok() && doc.Root().IsObject() && doc.Root()[c.key].IsBool();
        FUZZ_CHECK(accepted == wanted);
        FUZZ_CHECK(PlatformMessage::mNetSwitch == (wanted && doc.Root()[c.key].Bool()));
        if (accepted) FUZZ_CHECK(Fuzz::IsUtf8(body));
        anyAccepted = anyAccepted || accepted;
    }
    // The same body padded past the cap is refused whatever it says.
    if (anyAccepted) {
        std::string padded(body);
        padded.resize(Cap + 1, ' ');
        FUZZ_CHECK(!Parse(padded));
        FUZZ_CHECK(!PlatformMessage::mNetSwitch);
    }
    PlatformMessage::Reset();
    return 0;
}
