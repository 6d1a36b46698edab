/*
 * Drives a person against the hero, choosing between two courses each frame. OnFrame asks
 * HeroDriver whether the hero sits in a vehicle: if so, PullOut sends the walker to the door
 * handle and times the pull, otherwise FightOnFoot chases him and passes the attack zone's answer
 * to the fight controller. Both courses order the walker only when its target or state differs,
 * because every FollowTransform makes it plan its destination again. OnEnable lowers the agent's
 * separation weight and OnDisable gives it back, so the two have to alternate.
 */
#include "game/ai/FightAIModule.h"

#include "game/ai/NavmeshWalker.h"
#include "game/core/AttackZone.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/FightController.h"
#include "game/player/drivers/BicycleDriver.h"
#include "game/player/drivers/BikeDriver.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/GyroboardDriver.h"
#include "game/player/drivers/VehicleHandleSensor.h"
#include "game/vehicles/VehicleComponents.h"
#include "game/vehicles/VehicleType.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>

namespace App::AI {

void FightAIModule::OnCreate() {
    Engine::GameObject& root = ComponentsRoot();
    agent = root.GetComponent<Engine::NavMeshAgent>();
    fightController = root.GetComponent<Player::FightController>();
    carDriver = root.GetComponent<Player::CarDriver>();
    bikeDriver = root.GetComponent<Player::BikeDriver>();
    bicycleDriver = root.GetComponent<Player::BicycleDriver>();
    gyroboardDriver = root.GetComponent<Player::GyroboardDriver>();
    attackZone.Set(root.GetComponentInChildren<Util::AttackZone>(true));
    vehicleHandleSensor = root.GetComponent<Player::VehicleHandleSensor>();
    walker = Owner().GetComponent<NavmeshWalker>();
}

void FightAIModule::FindHero() {
    // Called every frame, so a hero who appears late is still found. Once his handle is gone, the
    // next call looks up the new object together with its four drivers.
    if (player.Get()) return;
    Engine::GameObject* hero = ServiceLocator::GetSceneObject(Tags::Player, false);
    player = hero;
    if (!hero) return;
    playerCarDriver = hero->GetComponent<Player::CarDriver>();
    playerBikeDriver = hero->GetComponent<Player::BikeDriver>();
    playerBicycleDriver = hero->GetComponent<Player::BicycleDriver>();
    playerGyroboardDriver = hero->GetComponent<Player::GyroboardDriver>();
}

void FightAIModule::OnEnable() {
    FindHero();
    openDoorsTimer.Stop();
    if (Engine::NavMeshAgent* a = agent.Get()) {
        // Has to be read before the next line overwrites it, or OnDisable would give back the
        // fight weight.
        walkingSeparation = a->separationWeight;
        a->separationWeight = FightSeparationWeight;
    }
    // With no hero yet, the walker gets a null target and stays where he stands; FightOnFoot
    // notices the mismatch once the hero is found and orders again.
    if (NavmeshWalker* w = walker.Get()) w->FollowTransform(this, player.Get(), NavmeshWalkerSpeed::Run);
}

// The first pair whose hero driver both sits and has a vehicle decides. mine can be null although
// a driver is returned: this person then lacks a driver of that kind.
Player::AbstractVehicleDriver* FightAIModule::HeroDriver(Player::AbstractVehicleDriver*& mine) const {
    const std::pair<Player::AbstractVehicleDriver*, Player::AbstractVehicleDriver*> pairs[] = {
        {playerBicycleDriver.Get(), bicycleDriver.Get()},
        {playerCarDriver.Get(), carDriver.Get()},
        {playerBikeDriver.Get(), bikeDriver.Get()},
        {playerGyroboardDriver.Get(), gyroboardDriver.Get()},
    };
    for (const auto& [hero, own] : pairs)
        if (hero && hero->SittingInVehicle() && hero->Vehicle()) {
            mine = own;
            return hero;
        }
    mine = nullptr;
    return nullptr;
}

void FightAIModule::OnFrame() {
    FindHero();
    Engine::GameObject* hero = player.Get();
    NavmeshWalker* w = walker.Get();
    if (!hero || !w) return;
    Player::AbstractVehicleDriver* mine = nullptr;
    if (Player::AbstractVehicleDriver* heroDriver = HeroDriver(mine)) {
        // The walker has been stopped by now; another PullOut would see that and send him walking
        // to the handle again.
        if (mine && mine->Running()) return;  // already pulling him out
        // Without a matching driver the hero's own is passed twice, which PullOut recognises by
        // comparing the addresses.
        PullOut(*heroDriver, mine ? *mine : *heroDriver);
        return;
    }
    openDoorsTimer.Stop();
    FightOnFoot(*hero);
}

void FightAIModule::PullOut(Player::AbstractVehicleDriver& hero, Player::AbstractVehicleDriver& mine) {
    Vehicles::VehicleComponents* vehicle = hero.Vehicle();
    Engine::GameObject* handle = vehicle ? vehicle->handleTrigger.Get() : nullptr;
    if (!handle) return;
    NavmeshWalker* w = walker.Get();
    // The state is compared too, because the walker drops to Stay on arrival and would otherwise
    // not follow a vehicle that moves on.
    if (w->TargetTransform() != handle || w->State() != NavmeshWalkerState::FollowTarget)
        w->FollowTransform(this, handle, NavmeshWalkerSpeed::Run);
    if (Player::VehicleHandleSensor* sensor = vehicleHandleSensor.Get();
        sensor && sensor->GetTargetHandle() != handle) {
        sensor->SetTargetHandle(handle);
        ++handleChanges;
    }
    // Without a driver of the vehicle's kind he cannot pull anybody out: he circles the handle.
    if (&mine == &hero) return;
    // The wait counts only while both conditions hold without a break. After 0.6 s at a car, one
    // frame in which it is too fast stops the timer, and the full 0.8 s starts over.
    if (mine.Runnable(true) && vehicle->OpenableVelocity()) {
        if (!openDoorsTimer.Running()) {
            const Vehicles::VehicleType kind = mine.GetVehicleType();
            const bool twoWheeler = kind == Vehicles::VehicleType::Bicycle || kind == Vehicles::VehicleType::Gyroboard;
            openDoorsTimer.Run(twoWheeler ? TwoWheelerDoorDelay : CarDoorDelay);
        }
        if (openDoorsTimer.Done()) {
            // Walking and punching end before the driver starts, so that neither goes on during
            // the pull.
            w->Stop();
            if (Player::FightController* f = fightController.Get()) f->Stop();
            mine.Run(true, true, false);
            openDoorsTimer.Stop();
        }
    } else {
        openDoorsTimer.Stop();
    }
}

void FightAIModule::FightOnFoot(Engine::GameObject& hero) {
    NavmeshWalker* w = walker.Get();
    Player::FightController* fight = fightController.Get();
    const Util::AttackZone* zone = attackZone.Get();
    const bool inZone = zone && zone->IsIn();
    if (inZone) {
        if (fight) fight->Run();
        // Repeated every frame in the zone, but Stop returns at once when he already stays. Once
        // the hero leaves the zone, the Stay state makes the branch below order the chase again.
        w->Stop();
        FaceHorizontally(hero);
    } else if (w->TargetTransform() != &hero || w->State() != NavmeshWalkerState::FollowTarget) {
        w->FollowTransform(this, &hero, NavmeshWalkerSpeed::Run);
    }
    if (fight) fight->Control(inZone);
}

void FightAIModule::FaceHorizontally(const Engine::GameObject& hero) {
    Engine::Transform& t = ComponentsRoot().GetTransform();
    Engine::Vec3 d = hero.GetTransform().Position() - t.Position();
    d.y = 0.0f;
    // Closer than 0.1 mm horizontally (1e-8 is the square of 0.0001 m) there is no direction;
    // atan2(0, 0) would snap him to heading 0.
    if (d.x * d.x + d.z * d.z < 1e-8f) return;
    // atan2 takes x first, so heading 0 looks along +z: a hero 3 m away along +x gives atan2(3,
    // 0), or 90 degrees.
    t.SetRotation(Engine::EulerToQuat({0.0f, std::atan2(d.x, d.z) * Engine::Rad2Deg, 0.0f}));
}

void FightAIModule::OnDisable() {
    if (NavmeshWalker* w = walker.Get()) w->Stop();
    if (Player::FightController* f = fightController.Get()) f->Stop();
    openDoorsTimer.Stop();
    // A negative value means nothing was saved, so a disable without a preceding enable leaves the
    // agent's weight alone.
    if (Engine::NavMeshAgent* a = agent.Get(); a && walkingSeparation >= 0.0f) a->separationWeight = walkingSeparation;
    walkingSeparation = -1.0f;
}

}  // namespace App::AI
