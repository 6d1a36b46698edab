/*
 * Turns the JSON catalogue into a list of hand placements and looks them up by gun type. Load
 * parses the file and hands its root to FromJson, which checks each entry by itself, so one bad
 * entry does not cost the others. Both lookups scan from the front, so with duplicate gun types
 * the first entry wins.
 */
#include "game/player/GunIKMappingsAsset.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"

namespace App::Player::Definition {
namespace {

// An absent vector is not an error: it returns true and leaves out at the caller's default. A
// present one needs exactly three readable numbers.
bool ReadVec3(const Engine::JsonValue& v, Engine::Vec3& out) {
    if (!v.Exists()) return true;
    if (!v.IsArray() || v.Size() != 3) {
        v.ReportError("expected [x, y, z]");
        return false;
    }
    // Read into a temporary, so a failure at the third number does not leave out half changed.
    Engine::Vec3 r;
    for (size_t i = 0; i < 3; ++i)
        if (!v[i].Read(r[static_cast<int>(i)])) return false;
    out = r;
    return true;
}

}  // namespace

GunIKMapping::GunIKMapping(GunType type, const Engine::GameObject* rightHandTarget) : gunType(type) {
    if (rightHandTarget) {
        useRightHandIK = true;
        rightHandIKLocalPosition = rightHandTarget->GetTransform().LocalPosition();
        rightHandIKLocalRotation = rightHandTarget->GetTransform().LocalRotation();
    }
}

bool GunIKMappingsAsset::TryGetMapping(GunType gunType, GunIKMapping& mapping) const {
    for (const GunIKMapping& m : mappings) {
        if (m.gunType == gunType) {
            mapping = m;
            return true;
        }
    }
    // Resets the caller's mapping, so values from an earlier lookup cannot linger after a miss.
    mapping = GunIKMapping();
    return false;
}

int GunIKMappingsAsset::GetIndex(GunType gunType) const {
    for (size_t i = 0; i < mappings.size(); ++i)
        if (mappings[i].gunType == gunType) return static_cast<int>(i);
    return -1;
}

GunIKMappingsAsset GunIKMappingsAsset::Load(const std::string& relativePath) {
    Engine::JsonDocument doc = Engine::JsonDocument::LoadAsset(relativePath);
    if (!doc.Ok()) return {};
    return FromJson(doc.Root());
}

GunIKMappingsAsset GunIKMappingsAsset::FromJson(const Engine::JsonValue& root) {
    GunIKMappingsAsset asset;
    Engine::JsonValue list = root["mappings"];
    if (!list.IsArray()) {
        list.ReportError("expected an array of mappings");
        return asset;
    }
    for (size_t i = 0; i < list.Size(); ++i) {
        Engine::JsonValue e = list[i];
        std::string name;
        if (!e["gunType"].Read(name)) continue;
        auto type = ParseGunType(name);
        if (!type) {
            e["gunType"].ReportError("unknown gun type '" + name + "'");
            continue;
        }
        GunIKMapping m;
        m.gunType = *type;
        m.useLeftHandIKOffset = e["useLeftHandIKOffset"].Bool(false);
        m.useRightHandIK = e["useRightHandIK"].Bool(false);
        // Starts at zero, so an entry without a rotation ends up with no rotation.
        Engine::Vec3 euler{0.0f};
        // One malformed vector drops the whole entry, rather than posing a hand from partly
        // default values.
        if (!ReadVec3(e["leftHandOffset"], m.leftHandOffset) ||
            !ReadVec3(e["rightHandIKLocalPosition"], m.rightHandIKLocalPosition) ||
            !ReadVec3(e["rightHandIKLocalRotation"], euler))
            continue;
        // Converted once at load: [0, 90, 0] becomes a quarter turn about the Y axis.
        m.rightHandIKLocalRotation = Engine::EulerToQuat(euler);
        asset.mappings.push_back(m);
    }
    return asset;
}

}  // namespace App::Player::Definition
