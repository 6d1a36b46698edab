#pragma once
// The distance zones of a person's perception. A JSON asset:
//   {"zones": [{"maxDistance": 12, "trackNew": true, "keepTrackDuration": 5, "use360Angle": true,
//               "useRaycast": true, "useRaycastTracked": false}, ...]}
// The first zone in array order whose maxDistance covers the distance applies, so zones are listed from
// the nearest out. A bad zone is logged with the file and path and skipped.
#include <string>
#include <vector>

namespace Engine {
class JsonValue;
}

namespace App::AI {

struct AIScannerZone {
    float maxDistance = 0.0f;        // m, >= 0: the zone applies up to this distance
    bool trackNew = false;           // a new track can start in this zone
    float keepTrackDuration = 0.0f;  // s, >= 0: how long a track lasts after each successful check
    bool use360Angle = false;        // a new track does not need the hero inside the field of view
    bool useRaycast = false;         // a new track needs a clear sight line
    bool useRaycastTracked = false;  // renewing an existing track needs a clear sight line
};

class AIScannerZonesAsset {
public:
    static constexpr const char* DefaultPath = "ai/scanner_zones.json";

    std::vector<AIScannerZone> zones;

    // The first zone with distance <= maxDistance; nullptr when none covers it.
    const AIScannerZone* GetZone(float distance) const;

    // Reads a parsed document; bad zones are logged and skipped.
    static AIScannerZonesAsset FromJson(const Engine::JsonValue& root);
    // Loads assets/<relativePath>; a missing or broken file gives no zones (logged), so nobody is seen.
    static AIScannerZonesAsset Load(const std::string& relativePath = DefaultPath);
};

}  // namespace App::AI
