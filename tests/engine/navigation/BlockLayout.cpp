/*
 * Builds the block grid as navigation geometry and bakes the default one into bytes that tests
 * load their own meshes from.
 */
#include "BlockLayout.h"

#include "engine/navigation/NavTypes.h"

#include <stdexcept>

namespace TestNav {

using Engine::Vec3;

Vec3 BlockLayout::BlockCenter(int i, int j) const {
    // The grid is centred on the origin. By default the width is 3 * 28 + 8 = 92, so i = 0, 1, 2
    // give x = -28, 0, 28.
    const float x = -Width() * 0.5f + road + static_cast<float>(i) * (block + road) + block * 0.5f;
    const float z = -Depth() * 0.5f + road + static_cast<float>(j) * (block + road) + block * 0.5f;
    return {x, kerb, z};
}

Engine::NavBuildGeometry BlockLayout::Build() const {
    Engine::NavBuildGeometry g;
    const float hw = Width() * 0.5f, hd = Depth() * 0.5f;
    // The road is one sheet under the whole grid, and the pavements lie above it at kerb height.
    g.AddQuad(-hw, -hd, hw, hd, 0.0f, Engine::NavAreaRoad);
    for (int j = 0; j < blocksZ; ++j) {
        for (int i = 0; i < blocksX; ++i) {
            const Vec3 c = BlockCenter(i, j);
            const float h = block * 0.5f, b = building * 0.5f;
            g.AddQuad(c.x - h, c.z - h, c.x + h, c.z + h, kerb, Engine::NavAreaWalkable);
            const Vec3 mn(c.x - b, kerb, c.z - b), mx(c.x + b, kerb + buildingHeight, c.z + b);
            g.AddBox(mn, mx);
            if (markFootprints) g.MarkFootprint(mn, mx);
        }
    }
    return g;
}

const std::vector<uint8_t>& DefaultMeshBytes() {
    // Baked on the first call only; if baking throws, the next call tries again.
    static const std::vector<uint8_t> bytes = [] {
        auto mesh = Engine::NavMesh::Bake(BlockLayout{}.Build());
        if (!mesh) throw std::runtime_error("the test layout does not bake");
        return mesh->SaveToMemory();
    }();
    return bytes;
}

std::unique_ptr<Engine::NavMesh> DefaultMesh() { return Engine::NavMesh::LoadFromMemory(DefaultMeshBytes()); }

}  // namespace TestNav
