/*
 * Finds the navmesh that belongs to a layout, or bakes it. NavmeshKey hashes the layout, the
 * geometry version and the bake settings into the file name, and LoadCityNavmesh tries that name
 * in each search folder before it falls back to baking.
 */
#include "content/city/CityNavmesh.h"

#include "content/city/CityNavGeometry.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

namespace Content::City {
namespace {

// Continues the hash from h, so calls can be chained and their order matters.
uint64_t Mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

uint64_t NavmeshKey(const CityLayout& city) {
    uint64_t h = 1469598103934665603ull;
    uint64_t layout = LayoutHash(city);
    uint32_t version = NavGeometryVersion;
    Engine::NavBakeSettings s = CityNavSettings();
    h = Mix(h, &layout, sizeof layout);
    h = Mix(h, &version, sizeof version);
    // A bake setting that is left out of these lists can change without changing the file name,
    // and an old mesh would then be loaded.
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                    s.regionMinSize, s.edgeMaxError})
        h = Mix(h, &f, sizeof f);
    for (int i : {s.tileSize, s.maxObstacles}) h = Mix(h, &i, sizeof i);
    return h;
}

std::string NavmeshFileName(const CityLayout& city) { return fmt::format("city-{:016x}.navmesh", NavmeshKey(city)); }

std::vector<std::string> NavmeshSearchDirs() {
    std::vector<std::string> dirs{Engine::AssetPath("city")};
#ifdef SC_CITY_BAKED_DIR
    dirs.push_back(SC_CITY_BAKED_DIR);
#endif
    return dirs;
}

std::unique_ptr<Engine::NavMesh> BakeCityNavmesh(const CityLayout& city) {
    return Engine::NavMesh::Bake(BuildNavGeometry(city), CityNavSettings());
}

CityNavmeshLoad LoadCityNavmesh(const CityLayout& city, bool bakeWhenMissing) {
    CityNavmeshLoad out;
    std::string name = NavmeshFileName(city);
    for (const std::string& dir : NavmeshSearchDirs()) {
        std::filesystem::path p = std::filesystem::path(dir) / name;
        // With an error code the check does not throw; a folder that is missing or cannot be read
        // just counts as having no file.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        // A file that gives no mesh does not end the search; the next folder is tried.
        out.mesh = Engine::NavMesh::Load(p.string());
        if (out.mesh) {
            out.source = NavmeshSource::File;
            out.path = p.string();
            return out;
        }
    }
    if (!bakeWhenMissing) {
        Engine::Log::Error("City: no baked navmesh '{}' found.", name);
        return out;
    }
    Engine::Log::Warning("City: no baked navmesh '{}' found; baking it now (run the sc_city_navmesh build step).",
                         name);
    out.mesh = BakeCityNavmesh(city);
    // After a failed bake the source stays None and the mesh null, so callers must test the mesh.
    if (out.mesh) out.source = NavmeshSource::Baked;
    return out;
}

}  // namespace Content::City
