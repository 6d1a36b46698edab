#pragma once
// The city's navmesh is baked ahead of time (the sc_city_navmesh build step runs sc_city_navbake) into a
// file named by a key of the city layout, the bake input and its settings, so a changed generator never
// loads a stale mesh. Loading looks in the asset folder's city/ and then in the build's baked folder;
// with no file of the right key it bakes at load (slow, logged as a warning).
#include "content/city/CityLayout.h"

#include "engine/navigation/NavMesh.h"

#include <memory>
#include <string>
#include <vector>

namespace Content::City {

enum class NavmeshSource { None, File, Baked };

struct CityNavmeshLoad {
    std::unique_ptr<Engine::NavMesh> mesh;
    NavmeshSource source = NavmeshSource::None;
    std::string path;  // the file read, when source is File
};

uint64_t NavmeshKey(const CityLayout& city);
std::string NavmeshFileName(const CityLayout& city);  // "city-<key>.navmesh"
// Folders searched, in order.
std::vector<std::string> NavmeshSearchDirs();
CityNavmeshLoad LoadCityNavmesh(const CityLayout& city, bool bakeWhenMissing = true);
std::unique_ptr<Engine::NavMesh> BakeCityNavmesh(const CityLayout& city);

}  // namespace Content::City
