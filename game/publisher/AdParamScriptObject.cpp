/*
 * Turns a JSON asset into an AdParamScriptObject. Load (from a file) and Parse (from text) both
 * end in FromDocument, which starts from a default object and lets the Read helpers overwrite
 * single fields. A bad value therefore costs only its own field, while an unreadable document or a
 * root that is not an object yields nullopt. Problems are reported on the JSON value concerned,
 * and the document's count is stored in readErrors at the end.
 */
#include "game/publisher/AdParamScriptObject.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <filesystem>

namespace Kovra::ADParam {

namespace {

// A missing key is no error: the default stays and nothing is reported.
void ReadBool(const Engine::JsonValue& v, bool& out) {
    if (v.Exists()) v.Read(out);
}

// Reads into a local first, so out changes only once the value has passed. Both bounds are
// allowed: with 0 to 23, an hour of 23 is taken, while 24 is reported and the default hour stays.
void ReadInt(const Engine::JsonValue& v, int32_t& out, int lo, int hi) {
    if (!v.Exists()) return;
    int value = 0;
    if (!v.Read(value)) return;
    if (value < lo || value > hi) {
        v.ReportError(fmt::format("expected a whole number from {} to {}", lo, hi));
        return;
    }
    out = value;
}

void ReadString(const Engine::JsonValue& v, std::string& out) {
    if (v.Exists()) v.Read(out);
}

// Each part is read by itself: a bad month keeps the default month while the year and day from the
// file still apply. The parts are not checked against each other.
void ReadDate(const Engine::JsonValue& v, SerializableDateTime& out) {
    if (!v.Exists()) return;
    if (!v.IsObject()) {
        v.ReportError("expected an object");
        return;
    }
    ReadInt(v["year"], out.year, 1970, 9999);
    ReadInt(v["month"], out.month, 1, 12);
    ReadInt(v["day"], out.day, 1, 31);
    ReadInt(v["hour"], out.hour, 0, 23);
    ReadInt(v["minute"], out.minute, 0, 59);
    ReadInt(v["second"], out.second, 0, 59);
}

void ReadTime(const Engine::JsonValue& v, time_h_m& out) {
    if (!v.Exists()) return;
    if (!v.IsObject()) {
        v.ReportError("expected an object");
        return;
    }
    ReadInt(v["hour"], out.hour, 0, 23);
    ReadInt(v["minute"], out.minute, 0, 59);
}

// An array replaces the default list as a whole; anything else leaves it. Entries that fail to
// read are left out and later ones move up: ["a", 5, "b"] becomes "a", "b", with "b" at index 1.
void ReadIds(const Engine::JsonValue& v, std::vector<std::string>& out) {
    if (!v.Exists()) return;
    if (!v.IsArray()) {
        v.ReportError("expected an array of strings");
        return;
    }
    std::vector<std::string> ids;
    for (size_t i = 0; i < v.Size(); ++i) {
        std::string id;
        if (v[i].Read(id)) ids.push_back(std::move(id));
    }
    out = std::move(ids);  // an empty list is allowed: it is logged as "" when used
}

// Returns a set in every case, a default one if the entry is not an object, so adParams keeps the
// length and order of the JSON array.
AdParam ReadAdParam(const Engine::JsonValue& v) {
    AdParam p;
    if (!v.IsObject()) {
        v.ReportError("expected an object");
        return p;
    }
    ReadString(v["adName"], p.adName);
    if (Engine::JsonValue platform = v["platform"]; platform.Exists()) {
        std::string name;
        if (platform.Read(name)) {
            // An unknown name is reported and the platform stays at the default of AdParam.
            if (std::optional<Platform> parsed = ParsePlatform(name)) p.platform = *parsed;
            else
                platform.ReportError(
                    "expected one of vivoApk, vivoRpk, oppoApk, oppoRpk, huaweiApk, huaweiRpk, "
                    "xiaomiApk, xiaomiRpk");
        }
    }
    ReadString(v["appID"], p.appID);
    if (Engine::JsonValue s = v["startAllData"]; s.Exists()) {
        if (!s.IsObject()) {
            s.ReportError("expected an object");
        } else {
            ReadString(s["YSCompany"], p.startAllData.YSCompany);
            ReadString(s["company"], p.startAllData.company);
            ReadString(s["accession"], p.startAllData.accession);
            ReadInt(s["age"], p.startAllData.age, 0, 99);
        }
    }
    ReadIds(v["BannerIDS"], p.BannerIDS);
    ReadIds(v["NativeIDS"], p.NativeIDS);
    ReadIds(v["RewardVideoIDS"], p.RewardVideoIDS);
    return p;
}

}  // namespace

std::string AdParamScriptObject::AssetFile(std::string_view assetName) {
    return fmt::format("publisher/{}.json", assetName);
}

// A missing asset gives nullopt, which ADSDK::Configure treats as final. The error_code overload
// keeps a file system error from throwing; it simply counts as "not a regular file".
std::optional<AdParamScriptObject> AdParamScriptObject::Load(std::string_view assetName) {
    const std::string path = Engine::AssetPath(AssetFile(assetName));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    // MaxFileBytes (256 * 1024 = 262144) is passed here and in Parse, so both sources have the
    // same size limit.
    return FromDocument(Engine::JsonDocument::LoadFile(path, MaxFileBytes));
}

std::optional<AdParamScriptObject> AdParamScriptObject::Parse(std::string_view text, const std::string& sourceName) {
    return FromDocument(Engine::JsonDocument::Parse(text, sourceName, MaxFileBytes));
}

// The only two ways to fail are the checks at the top; from there on an object is always returned,
// if need be with defaults.
std::optional<AdParamScriptObject> AdParamScriptObject::FromDocument(const Engine::JsonDocument& doc) {
    if (!doc.Ok()) return std::nullopt;
    Engine::JsonValue root = doc.Root();
    if (!root.IsObject()) {
        root.ReportError("expected an object");
        return std::nullopt;
    }
    AdParamScriptObject so;
    ReadBool(root["BlackWhiteOpen"], so.BlackWhiteOpen);
    ReadBool(root["HasTreasure"], so.HasTreasure);
    ReadBool(root["LimitLocationOpen"], so.LimitLocationOpen);
    ReadBool(root["LimitWorkingTimeOpen"], so.LimitWorkingTimeOpen);
    ReadDate(root["limitTime"], so.limitTime);
    ReadDate(root["limitTime_treasure"], so.limitTime_treasure);
    if (Engine::JsonValue s = root["limitStrategy"]; s.Exists()) {
        if (!s.IsObject()) {
            s.ReportError("expected an object");
        } else {
            ReadTime(s["start"], so.limitStrategy.start);
            ReadTime(s["end"], so.limitStrategy.end);
        }
    }
    if (Engine::JsonValue list = root["adParams"]; list.Exists()) {
        if (!list.IsArray()) {
            list.ReportError("expected an array");
        } else {
            // Removes the built-in default set first; otherwise it would stay at the front, and
            // ADSDK::Configure would use it instead of the file's first set.
            so.adParams.clear();
            for (size_t i = 0; i < list.Size(); ++i) so.adParams.push_back(ReadAdParam(list[i]));
            // Keeps the rule that a loaded asset has at least one set.
            if (so.adParams.empty()) {
                list.ReportError("expected at least one parameter set; using the defaults");
                so.adParams.push_back(AdParam{});
            }
        }
    }
    // Taken last, so that errors reported by the helpers above are included.
    so.readErrors = doc.ReadErrors();
    return so;
}

}  // namespace Kovra::ADParam
