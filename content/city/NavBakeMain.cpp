// sc_city_navbake OUT_DIR: bakes the default city's navmesh into OUT_DIR/city-<key>.navmesh (skipped when
// that file exists) and removes older city-*.navmesh files there. Run by the sc_city_navmesh build step.
#include "content/city/CityGenerator.h"
#include "content/city/CityNavmesh.h"

#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

// Keeps one baked navmesh in the output directory, the one whose file name belongs to the current
// city layout. Files left from other layouts are deleted first, then an existing target ends the
// run early, and only otherwise is the mesh baked, saved and timed.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    fs::path dir(argv[1]);
    std::error_code ec;
    // With an error code this does not throw; an unusable directory shows up later, when saving
    // fails.
    fs::create_directories(dir, ec);
    const Content::City::CityLayout& city = Content::City::DefaultCity();
    fs::path target = dir / Content::City::NavmeshFileName(city);
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string n = e.path().filename().string();
        // rfind from position 0 tests for the prefix only. The target is spared so the check below
        // can find it.
        if (n.rfind("city-", 0) == 0 && e.path().extension() == ".navmesh" && e.path() != target)
            fs::remove(e.path(), ec);
    }
    if (fs::is_regular_file(target, ec)) return 0;
    auto t0 = std::chrono::steady_clock::now();
    auto mesh = Content::City::BakeCityNavmesh(city);
    if (!mesh || !mesh->Save(target.string())) {
        Engine::Log::Error("City: baking the navmesh into '{}' failed.", target.string());
        return 1;
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("baked %s: %d tiles, %d polygons, %.1f s\n", target.string().c_str(), mesh->TileCount(),
                mesh->PolygonCount(), s);
    return 0;
}
