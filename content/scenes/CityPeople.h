#pragma once
// The city's people: the character pools filled with copies of the person templates (the spawners take
// everybody in the street from them; nobody is placed at load), and the console's way to place people
// by hand.
#include "game/population/EnemyType.h"

#include "engine/core/MathUtil.h"

#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class Scene;
class World;
}  // namespace Engine

namespace Content::Scenes {

struct CityPopulationDef {
    int civilians = 28;  // in the civil pool, with the gangsters
    int gangsters = 8;
    int policemen = 6;
    int rescuers = 4;
    // m around the hero for 'people spawn'; inside the clearing distance of every quality level (49 m at
    // the lowest)
    float placeRadius = 45.0f;
    float minHeroDistance = 4.0f;
};

// Puts the copies under the scene's CivilPooler, PolicePooler and RescuerPooler (before their creation,
// so the pools start full), named "Civilian 1", "Gangster 1", ...
void FillCharacterPools(Engine::Scene& scene, const CityPopulationDef& def = {});

// Takes up to `count` people of the kind from the pools and stands them at free pavement points within
// `radius` of `around`, walking about; returns how many were placed.
int PlacePeople(Engine::World& world, App::Spawn::Pooling::EnemyType type, int count, const Engine::Vec3& around,
                float radius, float minDistance = 0.0f);
// One person of the template ("Characters/Civilian", ...) from the pools, at `at` (snapped to the mesh),
// walking about; nullptr when the pools hold none of it out of play.
Engine::GameObject* PlacePerson(Engine::World& world, std::string_view templatePath, const Engine::Vec3& at);

// Free pavement points within `radius` of `around` (and not within minDistance of it), on the
// navigation mesh, at least `spacing` metres apart; fewer than `count` when the pavements there are full.
std::vector<Engine::Vec3> PavementPoints(Engine::World& world, int count, const Engine::Vec3& around, float radius,
                                         float minDistance = 0.0f, float spacing = 1.5f);
// Puts a person (out of his pool or just made) in play at `at` facing `yaw` (degrees), walking about.
void StartWalking(Engine::GameObject& person, const Engine::Vec3& at, float yaw);

// "people spawn", "people place".
void RegisterPeopleCommands();

}  // namespace Content::Scenes
