#include "content/scenes/CityScene.h"

#include "content/characters/HeroTemplate.h"
#include "content/city/CityGenerator.h"
#include "content/city/CitySceneBuilder.h"
#include "content/controls/TouchLayout.h"
#include "content/scenes/CityPeople.h"
#include "content/scenes/CityServices.h"
#include "content/scenes/ScenePanels.h"
#include "content/scenes/StreetTraffic.h"
#include "content/scenes/TrafficGraph.h"
#include "content/scenes/VirtualTargetPlacement.h"

#include "game/core/Quality.h"
#include "game/population/PlayerRespawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include "engine/platform/SceneRegistry.h"

namespace Content::Scenes {

void ParkCars(Engine::Scene& scene, const City::CityLayout& city) {
    // The catalogue's cars in turn, parked at the right-hand kerb of every other street, a third of the
    // way along it, facing along the street, clear of the lane street traffic keeps to. The first one
    // stands at the hero's start.
    static const char* const templates[] = {"Vehicles/Sedan",     "Vehicles/Taxi",      "Vehicles/SportsCar",
                                            "Vehicles/PoliceCar", "Vehicles/Ambulance", "Vehicles/Hatchback",
                                            "Vehicles/Sedan",     "Vehicles/FireTruck", "Vehicles/Taxi",
                                            "Vehicles/Pickup",    "Vehicles/Van",       "Vehicles/SportsCar"};
    constexpr size_t Count = sizeof(templates) / sizeof(templates[0]);
    Engine::World& world = scene.GetWorld();
    size_t parked = 0;
    auto park = [&](const Engine::Vec3& at, float yaw) {
        const std::string name = "ParkedCar " + std::to_string(parked + 1);
        Engine::GameObject* car =
            world.Instantiate(templates[parked % Count], at, Engine::EulerToQuat({0.0f, yaw, 0.0f}));
        if (car) car->SetName(name);
        ++parked;
    };
    if (const City::Marker* start = city.FindMarker("PlayerInitPosition")) {
        // Beside the start, on the road: 8 m ahead and 6 m to the right of the hero's facing.
        const Engine::Quat q = Engine::EulerToQuat({0.0f, start->yaw, 0.0f});
        const Engine::Vec3 forward = q * Engine::WorldForward(), right = q * Engine::WorldRight();
        park(Engine::Vec3(start->position.x, 0.0f, start->position.z) + forward * 8.0f + right * 6.0f, start->yaw);
    }
    for (size_t i = 0; i < city.streets.size() && parked < Count; i += 2) {
        const City::Street& street = city.streets[i];
        if (street.centreLine.size() < 2) continue;
        const Engine::Vec3 a = street.centreLine.front(), b = street.centreLine[1];
        Engine::Vec3 along = b - a;
        along.y = 0.0f;
        const float length = glm::length(along);
        if (length < 30.0f) continue;
        along /= length;
        const Engine::Vec3 right(along.z, 0.0f, -along.x);
        const Engine::Vec3 at = a + along * (length / 3.0f) + right * (street.width * 0.5f - 1.3f);
        park(Engine::Vec3(at.x, a.y, at.z), std::atan2(along.x, along.z) * 57.29578f);
    }
}

void BuildPlayableCity(Engine::Scene& scene) {
    BuildCityServices(scene);
    City::BuildCityScene(scene);
    PlaceVirtualTarget(scene);
    Characters::PlaceHero(scene);
    // Brings the hero back at the city's hospital and police station markers.
    scene.CreateObject("PlayerRespawner").AddComponent<App::Spawn::PlayerRespawner>();
    ParkCars(scene, City::DefaultCity());
    // The spawners take everybody in the street from the pools, and place every street car; a stress run
    // (--population N) has pools as many times larger. Nobody stands in the street at load: the people's
    // spawner checks at once and brings the pavements up to the quality's limit within its first checks.
    CityPopulationDef people;
    const int scale = App::Quality::PopulationScale();
    people.civilians *= scale;
    people.gangsters *= scale;
    people.policemen *= scale;
    people.rescuers *= scale;
    FillCharacterPools(scene, people);
    BuildTrafficGraph(scene, City::DefaultCity());
    BuildStreetTraffic(scene, 0);  // the vehicle spawner places the cars
    Controls::BuildTouchControls(scene);
    BuildCityPanels(scene);
}

void RegisterCityScene() {
    // The bare city's definition brings the preparation steps (generation, navmesh) of an async load.
    City::RegisterCityScene();
    const Engine::SceneDefinition* city = Engine::SceneRegistry::Find(City::CitySceneName);
    Engine::SceneDefinition playable = *city;
    playable.builder = BuildPlayableCity;
    Engine::SceneRegistry::Register(std::move(playable));
}

}  // namespace Content::Scenes
