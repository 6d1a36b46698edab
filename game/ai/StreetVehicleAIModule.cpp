/*
 * Keeps a person together with his street vehicle: seated he rides, beside a two-wheeler he walks
 * back to it and remounts, and without a vehicle he gives up and tells his listeners. SeatIn is
 * the entry point and prepares the module before switching it on; OnFrame then decides from the
 * driver's running state which case applies. The driver component is chosen by myVehicleType, so
 * that field has to match myVehicle before Driver is asked. Events of the drivers switch the
 * navigation agent off and on around a ride.
 */
#include "game/ai/StreetVehicleAIModule.h"

#include "game/ai/AIScanner.h"
#include "game/ai/AITransitions.h"
#include "game/ai/NavmeshWalker.h"
#include "game/core/DamageTypes.h"
#include "game/core/Health.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/CrimeManager.h"
#include "game/player/RagdollHelper.h"
#include "game/player/drivers/AbstractVehicleDriver.h"
#include "game/player/drivers/BicycleDriver.h"
#include "game/player/drivers/BikeDriver.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/GyroboardDriver.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"

#include <glm/geometric.hpp>

namespace App::AI {

using Vehicles::VehicleType;

void StreetVehicleAIModule::OnCreate() {
    Engine::GameObject& root = ComponentsRoot();
    agent = root.GetComponent<Engine::NavMeshAgent>();
    health = root.GetComponent<Util::Health>();
    ragdollHelper = root.GetComponent<Player::RagdollHelper>();
    walker = Owner().GetComponent<NavmeshWalker>();
    transitions = Owner().GetComponent<AITransitions>();
    scanner = Owner().GetComponent<AIScanner>();
}

// Looked up on the root at each call, so a changed myVehicleType takes effect at once. Bicycle has
// no case of its own and falls to the default.
Player::AbstractVehicleDriver* StreetVehicleAIModule::Driver() const {
    Engine::GameObject& root = ComponentsRoot();
    switch (myVehicleType) {
        case VehicleType::Car: return root.GetComponent<Player::CarDriver>();
        case VehicleType::Bike: return root.GetComponent<Player::BikeDriver>();
        case VehicleType::Gyroboard: return root.GetComponent<Player::GyroboardDriver>();
        default: return root.GetComponent<Player::BicycleDriver>();
    }
}

bool StreetVehicleAIModule::Riding() const {
    const Player::AbstractVehicleDriver* d = Driver();
    return d && d->Running();
}

// A missing transitions object, crime manager or scanner means no chase.
bool StreetVehicleAIModule::Chasing() const {
    const AITransitions* t = transitions.Get();
    const Player::CrimeManager* crimes = crimeManager.Get();
    const AIScanner* s = scanner.Get();
    return t && t->temperament == AITemperament::Policeman && crimes && crimes->StarCount() > 0 && s &&
           s->HasTrackToPlayer();
}

bool StreetVehicleAIModule::SeatIn(Engine::GameObject& person, Vehicles::VehicleComponents& vehicle) {
    auto* module = person.GetComponentInChildren<StreetVehicleAIModule>(true);
    if (!module || vehicle.driver.Get()) return false;
    module->myVehicle = &vehicle;
    module->myVehicleType = vehicle.type;
    // Clearing the cache makes the next OnFrame fetch type and health afresh, even when he is
    // seated in the same vehicle as before.
    module->cachedFor = nullptr;
    Player::AbstractVehicleDriver* driver = module->Driver();
    if (!driver) return false;
    auto* transitions = person.GetComponentInChildren<AITransitions>(true);
    if (transitions) {
        // The other modules are switched off before this one is switched on further down.
        transitions->DisableAllModules(false, true);
        transitions->streetVehicleAIModule = module;
    }
    // Done by hand because the BeforeRun handlers are connected in OnEnable, and the module is
    // enabled only after the driver has started.
    if (auto* a = person.GetComponent<Engine::NavMeshAgent>()) a->SetEnabled(false);
    driver->RunDirectlySitting(&vehicle);
    module->SetEnabled(true);
    return true;
}

void StreetVehicleAIModule::OnEnable() {
    if (!player.Get()) player = ServiceLocator::GetSceneObject(Tags::Player, false);
    if (!crimeManager.Get()) crimeManager = ServiceLocator::Get<Player::CrimeManager>(false);
    connections.clear();
    Engine::GameObject& root = ComponentsRoot();
    // Whatever he gets into, the agent must not pull the body out of the seat.
    std::initializer_list<Player::AbstractVehicleDriver*> drivers = {
        root.GetComponent<Player::CarDriver>(), root.GetComponent<Player::BikeDriver>(),
        root.GetComponent<Player::BicycleDriver>(), root.GetComponent<Player::GyroboardDriver>()};
    // All four kinds are connected, not just the current one, since myVehicle may change to
    // another kind while the module stays enabled. Clearing the list first keeps a second enabling
    // from piling up handlers.
    for (Player::AbstractVehicleDriver* d : drivers) {
        if (!d) continue;
        connections.push_back(d->BeforeRun.Connect([this] {
            if (Engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
        }));
        connections.push_back(d->AfterStop.Connect([this] {
            if (Engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(true);
        }));
    }
}

void StreetVehicleAIModule::OnDisable() {
    connections.clear();
    if (NavmeshWalker* w = walker.Get()) w->Stop();
}

// Switches itself off before raising the event, so listeners that start another behaviour act
// after this one has been told to end.
void StreetVehicleAIModule::Lose() {
    SetEnabled(false);
    OnLooseVehicle();
}

// The ride is ended first, so the damage reaches a person whose driver has already been told to
// stop.
void StreetVehicleAIModule::GetOff() {
    if (Player::AbstractVehicleDriver* d = Driver()) d->Stop();
    if (Util::Health* h = health.Get()) h->ApplyDamage(1.0f, DamageTypes::Shot, &ComponentsRoot());
}

void StreetVehicleAIModule::OnFrame() {
    Vehicles::VehicleComponents* vehicle = myVehicle.Get();
    // 1. The vehicle is gone (destroyed, or back in its pool).
    if (!vehicle || !vehicle->Owner().ActiveInHierarchy()) {
        Lose();
        return;
    }
    // Runs on a change of vehicle only. Going from a car to a bicycle, this updates the type
    // before Driver is called below, which would otherwise return the car driver.
    if (cachedFor != vehicle) {
        cachedFor = vehicle;
        myVehicleType = vehicle->type;
        myVehicleHealth = vehicle->Owner().GetComponent<Util::Health>();
    }
    Player::AbstractVehicleDriver* driver = Driver();
    if (!driver) return;
    // VehicleType::Bike is the motorbike and does not count here; it is treated like a car.
    const bool twoWheeler = myVehicleType == VehicleType::Bicycle || myVehicleType == VehicleType::Gyroboard;
    Util::Health* vehicleHealth = myVehicleHealth.Get();
    const bool chasing = Chasing();
    // 2. Seated: the vehicle's AI drives; on a two-wheeler he decides to get off (a car's or a
    // motorbike's driver is put out by its AI control).
    if (driver->Running()) {
        if (!twoWheeler) return;
        // Without a hero he can still be thrown off by a hit, but the chase gives no reason to get
        // off. A chasing policeman 14.9 m away gets off, one at exactly 15 m rides on.
        const Engine::GameObject* hero = player.Get();
        const bool heroNear = hero && glm::length(hero->GetTransform().Position() -
                                                  ComponentsRoot().GetTransform().Position()) < ChaseJumpOffDistance;
        const bool thrown = vehicleHealth && vehicleHealth->AttackedRecently(HitJumpOffMemory);
        // Either reason waits until the driver's use-vehicle parameter is set; the test is
        // repeated in later frames as long as the reason lasts.
        if (((chasing && heroNear) || thrown) && driver->GetUseVehicleParameter()) GetOff();
        return;
    }
    // 3. Standing beside a car is the transitions' business (he was pulled out or got out).
    if (!twoWheeler) return;
    Util::Health* own = health.Get();
    // This wait is longer than the jump-off memory on purpose of order: a rider thrown 1 s after
    // his vehicle was hit stays off it for about 4 s more. Returning here also means no new
    // walking order is given meanwhile.
    if ((vehicleHealth && vehicleHealth->AttackedRecently(HitWaitMemory)) ||
        (own && own->AttackedRecently(HitWaitMemory)))
        return;
    Engine::GameObject* handle = vehicle->handleTrigger.Get();
    // A vehicle without a handle trigger is approached at its own object.
    Engine::GameObject* target = handle ? handle : &vehicle->Owner();
    NavmeshWalker* w = walker.Get();
    if (w && w->TargetTransform() != target) w->FollowTransform(this, target, NavmeshWalkerSpeed::Walk);
    const Player::RagdollHelper* body = ragdollHelper.Get();
    const bool ragdolled = body && body->Ragdolled();
    // A ragdolled body cannot mount, and a vehicle still rolling too fast to open is followed
    // until it slows down.
    if (!ragdolled && driver->Runnable(false) && vehicle->OpenableVelocity()) {
        // The walking order ends before the driver takes over the body.
        if (w) w->Stop();
        driver->Run(false, false, false);
    }
}

}  // namespace App::AI
