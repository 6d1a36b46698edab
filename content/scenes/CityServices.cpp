#include "content/scenes/CityServices.h"

#include "game/ai/DeathEnemiesMonitor.h"
#include "game/ai/RandomPositionFinder.h"
#include "game/core/WhoIsInitializer.h"
#include "game/economy/ConfigContainer.h"
#include "game/economy/SaveEntities.h"
#include "game/economy/TemplatesContainer.h"
#include "game/player/CrimeManager.h"
#include "game/player/weapons/CollectableGunLoadFactory.h"
#include "game/population/EnemyPooler.h"
#include "game/population/HumanPooler.h"
#include "game/population/HumanSpawner.h"
#include "game/population/SmartPooler.h"
#include "game/population/VehicleSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Content::Scenes {

void BuildCityServices(Engine::Scene& scene) {
    Engine::GameObject& root = scene.CreateObject("Services");
    auto service = [&root](const char* name) -> Engine::GameObject& {
        return root.GetScene().CreateObject(name, &root);
    };

    service("WhoIsInitializer").AddComponent<App::WhoIsInitializer>();
    // The asset paths are the containers' defaults (assets/config, assets/catalogues).
    service("ConfigContainer").AddComponent<App::ConfigContainer>();
    service("TemplatesContainer").AddComponent<App::TemplatesContainer>();
    service("SaveEntities").AddComponent<App::SaveSystem::SaveEntities>();
    service("SmartPooler").AddComponent<App::Spawn::Pooling::SmartPooler>();
    service("DeathEnemiesMonitor").AddComponent<App::AI::DeathEnemiesMonitor>();
    // A punch alone goes unpunished, two or a shot or a stolen car bring the first star, a killing the
    // second; the police cars and the helicopter (3 stars) come after a few killings, 4 stars after a
    // rampage. At 2 units a second a shot is forgotten in about 8 s and a killing drops to 1 star in 5 s.
    service("CrimeManager").AddComponent<App::Player::CrimeManager>().criminalityTresholds = {10.0f, 100.0f, 300.0f,
                                                                                              600.0f};
    service("RandomPositionFinder").AddComponent<App::AI::RandomPositionFinder>();
    service("CollectableGunLoadFactory").AddComponent<App::Weapons::CollectableGunLoadFactory>();

    Engine::GameObject& enemies = service("EnemyPooler");
    auto& pooler = enemies.AddComponent<App::Spawn::Pooling::EnemyPooler>();
    auto pool = [&](const char* name) {
        return &scene.CreateObject(name, &enemies).AddComponent<App::Spawn::Pooling::HumanPooler>();
    };
    pooler.civilPooler.Set(pool("CivilPooler"));
    pooler.policePooler.Set(pool("PolicePooler"));
    pooler.rescuerPooler.Set(pool("RescuerPooler"));

    service("HumanSpawner").AddComponent<App::Spawn::HumanSpawner>();
    service("VehicleSpawner").AddComponent<App::Spawn::VehicleSpawner>();
}

}  // namespace Content::Scenes
