/*
 * Reads the distance zones of the scanner from JSON and finds the one that applies to a distance.
 * Load opens the document and FromJson passes each record to ReadZone, which requires both numbers
 * and lets the four switches default to false.
 */
#include "game/ai/AIScannerZonesAsset.h"

#include "engine/core/Json.h"

#include <cmath>

namespace App::AI {
namespace {

bool ReadNonNegative(const Engine::JsonValue& v, float& out) {
    if (!v.Read(out)) return false;
    // The finite test is needed besides the sign test: NaN < 0 is false, so NaN would pass as a
    // valid distance.
    if (!std::isfinite(out) || out < 0.0f) {
        v.ReportError("expected a number >= 0");
        return false;
    }
    return true;
}

bool ReadZone(const Engine::JsonValue& e, AIScannerZone& zone) {
    if (!e.IsObject()) {
        e.ReportError("expected a zone object");
        return false;
    }
    if (!ReadNonNegative(e["maxDistance"], zone.maxDistance)) return false;
    if (!ReadNonNegative(e["keepTrackDuration"], zone.keepTrackDuration)) return false;
    zone.trackNew = e["trackNew"].Bool(false);
    zone.use360Angle = e["use360Angle"].Bool(false);
    zone.useRaycast = e["useRaycast"].Bool(false);
    zone.useRaycastTracked = e["useRaycastTracked"].Bool(false);
    return true;
}

}  // namespace

const AIScannerZone* AIScannerZonesAsset::GetZone(float distance) const {
    for (const AIScannerZone& z : zones)
        if (distance <= z.maxDistance) return &z;
    return nullptr;
}

AIScannerZonesAsset AIScannerZonesAsset::FromJson(const Engine::JsonValue& root) {
    AIScannerZonesAsset asset;
    Engine::ReadRecords(root["zones"], asset.zones, ReadZone, true, "expected an array of zones");
    return asset;
}

AIScannerZonesAsset AIScannerZonesAsset::Load(const std::string& relativePath) {
    Engine::JsonDocument doc = Engine::JsonDocument::LoadAsset(relativePath);
    if (!doc.Ok()) return {};
    return FromJson(doc.Root());
}

}  // namespace App::AI
