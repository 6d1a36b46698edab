#pragma once
// The catalogue of per-gun hand placements the gun controller poses the hands with. A JSON asset:
//   {"mappings": [{"gunType": "Pistol", "useLeftHandIKOffset": true, "leftHandOffset": [0, 0, 0.05],
//                  "useRightHandIK": true, "rightHandIKLocalPosition": [0.1, 0, 0.3],
//                  "rightHandIKLocalRotation": [0, 90, 0]}, ...]}
// (rotations as Euler degrees). A bad entry is logged with the file and path and skipped.
#include "game/core/GunType.h"

#include "engine/core/MathUtil.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class JsonValue;
}  // namespace Engine

namespace App::Player::Definition {

struct GunIKMapping {
    GunType gunType = GunType::Unknown;
    bool useLeftHandIKOffset = false;
    Engine::Vec3 leftHandOffset{0.0f};  // metres, added to the left-hand target
    bool useRightHandIK = false;
    Engine::Vec3 rightHandIKLocalPosition{0.0f};
    Engine::Quat rightHandIKLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};

    GunIKMapping() = default;
    // No left-hand offset; the right-hand target's local pose when a target is given.
    GunIKMapping(GunType type, const Engine::GameObject* rightHandTarget = nullptr);
};

class GunIKMappingsAsset {
public:
    std::vector<GunIKMapping> mappings;

    // The first mapping of the gun type; false with an all-zero mapping when there is none.
    bool TryGetMapping(GunType gunType, GunIKMapping& mapping) const;
    int GetIndex(GunType gunType) const;  // -1 when none

    // Reads a parsed document; bad mappings are logged and skipped.
    static GunIKMappingsAsset FromJson(const Engine::JsonValue& root);
    // Loads assets/<relativePath>; a missing or broken file gives an empty catalogue (logged).
    static GunIKMappingsAsset Load(const std::string& relativePath = "player/gun-ik-mappings.json");
};

}  // namespace App::Player::Definition
