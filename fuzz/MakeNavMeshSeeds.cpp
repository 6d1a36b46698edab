// Writes the navigation-mesh seeds of the fuzz corpus: small bakes of a few shapes, in the current file
// format. Run it again after the format changes: sc_fuzz_navmesh_seeds fuzz/corpus/navmesh_file
#include "engine/navigation/NavMesh.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace Engine;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    NavBakeSettings small;
    small.cellSize = 0.3f;
    small.tileSize = 16;
    struct Seed {
        const char* name;
        NavBuildGeometry geometry;
    };
    Seed seeds[3];
    // Two tiles of open ground.
    seeds[0].name = "flat-two-tiles.nav";
    seeds[0].geometry.AddQuad(-4.0f, -2.0f, 4.0f, 2.0f, 0.0f, 0);
    // Pavement and road around a block, four tiles.
    seeds[1].name = "block-four-tiles.nav";
    seeds[1].geometry.AddQuad(-4.5f, -4.5f, 4.5f, 4.5f, 0.0f, 3);
    seeds[1].geometry.AddQuad(-4.5f, 1.5f, 4.5f, 4.5f, 0.15f, 0);
    seeds[1].geometry.AddBox({-1.0f, 0.0f, -1.0f}, {1.0f, 2.5f, 1.0f});
    seeds[1].geometry.MarkFootprint({-1.0f, 0.0f, -1.0f}, {1.0f, 2.5f, 1.0f});
    // A walkable roof above the ground: two layers in one tile.
    seeds[2].name = "roof-two-layers.nav";
    seeds[2].geometry.AddQuad(-2.0f, -2.0f, 2.0f, 2.0f, 0.0f, 0);
    seeds[2].geometry.AddQuad(-1.5f, -1.5f, 1.5f, 1.5f, 3.0f, 0);
    for (const Seed& s : seeds) {
        auto mesh = NavMesh::Bake(s.geometry, small);
        const std::vector<uint8_t> bytes = mesh ? mesh->SaveToMemory() : std::vector<uint8_t>{};
        if (bytes.empty()) {
            std::fprintf(stderr, "baking %s failed\n", s.name);
            return 1;
        }
        const std::string path = std::string(argv[1]) + "/" + s.name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    }
    return 0;
}
