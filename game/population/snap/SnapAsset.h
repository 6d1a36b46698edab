#pragma once
// Stored local poses of a group of objects: each object, known by its text identity (tid), has one item
// per snapshot index; snapNames gives the indices their names. A data asset (JSON), written by the
// snapper's recording and read back to restore the poses:
//   {"snapNames": ["Open", "Closed"],
//    "groups": [{"tid": "Door", "snaps": [{"index": 0, "position": [x, y, z], "rotation": [x, y, z, w]}]}]}
#include "engine/core/Json.h"
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Hero::Respawning::Snap {

// 32-bit FNV-1a of a tid: cheap to compare, but different texts can share it ("costarring" and "liquid"
// do), so a match of hashes is always confirmed on the texts.
uint32_t TidHash(std::string_view tid);

struct SnapItem {
    int index = 0;
    Engine::Vec3 position{0.0f};                    // local
    Engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // local
};

struct SnapGroup {
    std::string tid;
    std::vector<SnapItem> snaps;

    // The cached hash of tid; recomputed when tid has changed since.
    uint32_t Hash() const;
    bool Matches(std::string_view otherTid, uint32_t otherHash) const { return Hash() == otherHash && tid == otherTid; }

private:
    mutable std::string hashedTid;
    mutable uint32_t hash = 0;
    mutable bool hashed = false;
};

class SnapAsset {
public:
    std::vector<std::string> snapNames;  // position = snapshot index
    std::vector<SnapGroup> groups;

    // The position of a name in snapNames; -1 when missing.
    int SnapIndex(std::string_view name) const;
    // The group of a tid (hash, then text), or nullptr.
    SnapGroup* FindGroup(std::string_view tid, uint32_t hash);

    // Bad entries are reported with their JSON path and skipped; never nullptr.
    static std::shared_ptr<SnapAsset> FromJson(const Engine::JsonValue& root);
    // A fresh copy read from a file under the asset root; nullptr (logged) when it cannot be read.
    static std::shared_ptr<SnapAsset> Load(std::string_view relativePath);
    // The asset as JSON text in the format above (what FromJson reads back).
    std::string ToJson() const;
};

}  // namespace Hero::Respawning::Snap
