// The perception zones asset under damaged input: whatever is accepted is a usable zone (finite,
// non-negative distance and duration), and nothing throws.
#include "Mutator.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/ai/AIScannerZonesAsset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

using namespace Engine;

// Each damaged copy of the default zones file becomes an asset only if it still parses as JSON,
// and every zone that survives is checked for its ranges and then looked up again.
TEST(AIScannerZonesRobustness, DamagedZoneAssetsGiveOnlyUsableZones) {
    std::ifstream in(AssetPath(App::AI::AIScannerZonesAsset::DefaultPath), std::ios::binary);
    const std::string sample{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(sample.empty());
    LogCapture log;
    int withZones = 0;
    for (const std::string& text : Robust::MutatedCases(sample, 0x5CA7, 60, 600)) {
        JsonDocument doc = JsonDocument::Parse(text, "scanner_zones.json");
        App::AI::AIScannerZonesAsset z;
        ASSERT_NO_THROW(if (doc.Ok()) z = App::AI::AIScannerZonesAsset::FromJson(doc.Root()));
        withZones += z.zones.empty() ? 0 : 1;
        for (const auto& zone : z.zones) {
            EXPECT_TRUE(std::isfinite(zone.maxDistance) && zone.maxDistance >= 0.0f);
            EXPECT_TRUE(std::isfinite(zone.keepTrackDuration) && zone.keepTrackDuration >= 0.0f);
            // The lookup must accept a distance equal to a zone's own limit; whichever zone it
            // returns will do, not necessarily this one.
            EXPECT_EQ(z.GetZone(zone.maxDistance) != nullptr, true);
        }
        log.Clear();
    }
    // If no damaged copy kept a zone, the inner loop would never run and the test would pass
    // without checking anything.
    EXPECT_GT(withZones, 0);
}
