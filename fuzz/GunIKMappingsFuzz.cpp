// Gun hand-placement mappings: a damaged document gives finite mappings with unit rotations, or none.
#include "FuzzSupport.h"

#include "engine/core/Json.h"
#include "game/player/GunIKMappingsAsset.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const Engine::JsonDocument doc = Engine::JsonDocument::Parse(Fuzz::Text(data, size), "gun-ik-mappings.json");
    using App::Player::Definition::GunIKMappingsAsset;
    // A document that did not parse becomes an empty asset, so the loop below has nothing to
    // check.
    const GunIKMappingsAsset a = doc.Ok() ? GunIKMappingsAsset::FromJson(doc.Root()) : GunIKMappingsAsset{};
    for (const auto& m : a.mappings) {
        // Each kept mapping must be findable by its own gun type.
        FUZZ_CHECK(a.GetIndex(m.gunType) != -1);
        for (int k = 0; k < 3; ++k)
            FUZZ_CHECK(std::isfinite(m.leftHandOffset[k]) && std::isfinite(m.rightHandIKLocalPosition[k]));
        const auto& q = m.rightHandIKLocalRotation;
        FUZZ_CHECK(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
        // Compares the squared length, so 1e-3 allows the length to be off by about 0.0005; an
        // all-zero rotation gives 1 and fails.
        FUZZ_CHECK(std::fabs(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z - 1.0f) < 1e-3f);
    }
    return 0;
}
