/*
 * Fills the class-wide platform fields from two JSON texts, each refused above a size limit before
 * it is parsed. ParseInfo takes the fields one by one, so a bad key does not stop the others.
 * ParseSwitchFile picks its entry by the channel that ParseInfo stored and therefore has to run
 * after it. Reset puts the fields back to their starting values.
 */
#include "game/publisher/PlatformMessage.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Kovra {

namespace {
constexpr size_t MaxSwitchFileBytes = 64 * 1024;
}

bool PlatformMessage::ParseInfo(std::string_view text) {
    if (text.empty()) return false;
    if (text.size() > MaxInfoBytes) {
        Engine::Log::Error("Platform info of {} bytes is over the limit of {}; ignored.", text.size(), MaxInfoBytes);
        return false;
    }
    Engine::JsonDocument doc = Engine::JsonDocument::Parse(text, "platform info", MaxInfoBytes);
    if (!doc.Ok()) return false;
    Engine::JsonValue root = doc.Root();
    if (!root.IsObject()) {
        root.ReportError("expected an object");
        return false;
    }
    if (Engine::JsonValue v = root["mServertype"]; v.IsString()) mServertype = v.String();
    else if (v.Exists()) v.ReportError("expected a string");
    if (Engine::JsonValue v = root["mChannel"]; v.IsInteger()) {
        const int64_t channel = v.Int64();
        // The range is tested on the 64-bit value, since narrowing first would turn 4294967297
        // into 1 and pass it as OPPO. A refused channel keeps the earlier value.
        if (channel >= PLATFORM_EDITOR && channel <= PLATFORM_XiaoMi) mChannel = static_cast<int32_t>(channel);
        else v.ReportError("expected a channel from 0 to 5");
    } else if (v.Exists()) {
        v.ReportError("expected an integer");
    }
    if (Engine::JsonValue v = root["mCompany"]; v.IsString()) mCompany = v.String();
    else if (v.Exists()) v.ReportError("expected a string");
    if (Engine::JsonValue v = root["mQQ"]; v.IsString()) mQQ = v.String();
    else if (v.Exists()) v.ReportError("expected a string");
    return true;
}

bool PlatformMessage::ParseSwitchFile(std::string_view body) {
    // Cleared before any check, so an early return cannot leave the switch on from an earlier
    // file.
    mNetSwitch = false;
    if (body.size() > MaxSwitchFileBytes) {
        Engine::Log::Error("Switch file of {} bytes is over the limit of {}; the switch stays off.", body.size(),
                           MaxSwitchFileBytes);
        return false;
    }
    Engine::JsonDocument doc = Engine::JsonDocument::Parse(body, "switch file", MaxSwitchFileBytes);
    if (!doc.Ok()) return false;
    Engine::JsonValue root = doc.Root();
    if (!root.IsObject()) {
        root.ReportError("expected an object");
        return false;
    }
    const char* key = mChannel == PLATFORM_OPPO ? "oppo" : mChannel == PLATFORM_VIVO ? "vivo" : "hw";
    Engine::JsonValue v = root[key];
    // A missing entry fails this test too; the string "true" or the number 1 is refused as well.
    if (!v.IsBool()) {
        if (v.Exists()) v.ReportError("expected true or false");
        else Engine::Log::Warning("switch file: no \"{}\" entry; the switch stays off.", key);
        return false;
    }
    // An entry of false also returns true: the result says that the entry was read, mNetSwitch
    // says what it holds.
    mNetSwitch = v.Bool();
    return true;
}

void PlatformMessage::Reset() {
    mServertype.clear();
    mChannel = PLATFORM_EDITOR;
    mCompany.clear();
    mQQ.clear();
    mNetSwitch = false;
}

std::string_view PlatformMessage::ChannelName(int32_t channel) {
    switch (channel) {
        case PLATFORM_OPPO: return "PLATFORM_OPPO";
        case PLATFORM_VIVO: return "PLATFORM_VIVO";
        case PLATFORM_HUAWEI: return "PLATFORM_HUAWEI";
        case PLATFORM_Ohayoo: return "PLATFORM_Ohayoo";
        case PLATFORM_XiaoMi: return "PLATFORM_XiaoMi";
        default: return "PLATFORM_EDITOR";
    }
}

}  // namespace Kovra
