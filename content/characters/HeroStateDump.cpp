/*
 * Registers callbacks that read live components and write them as key/value pairs when the state
 * is dumped. Two of them extend the per-object dump with ragdoll and vehicle fields, and two write
 * the global camera and hero entries. A component that is missing usually means its keys are left
 * out, while an empty driver, status, camera or hero vehicle is written as null, so a reader can
 * tell "nothing there" from "does not apply".
 */
#include "content/characters/HeroStateDump.h"

#include "game/core/EnergyScript.h"
#include "game/core/Health.h"
#include "game/core/ICameraSwitch.h"
#include "game/core/ObjectsStateDump.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/economy/Armor.h"
#include "game/player/CharacterControl.h"
#include "game/player/CharacterModesHandler.h"
#include "game/player/ClimbController.h"
#include "game/player/FlyController.h"
#include "game/player/LaserEyesController.h"
#include "game/player/PlayerMonitor.h"
#include "game/player/RagdollHelper.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/DoorReservator.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/MotionSampler.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"

namespace Content::Characters {

void RegisterHeroStateDump() {
    // Every character's body: "animated", "ragdolled" or "blendToAnim".
    App::ObjectsStateDump::AddFieldWriter(
        "ragdoll", [](const Engine::GameObject& o, const std::string& base, Engine::StateDumpSink& out) {
            // The key is appended to the base as it is, so the base has to bring its own
            // separator. Objects without the helper get no ragdoll key.
            if (auto* r = o.GetComponent<App::Player::RagdollHelper>())
                out.Set(base + "ragdoll", App::Player::RagdollStateName(r->state));
        });
    // Every drivable vehicle: its speed, who drives it, its status, how many doors are held, whether its
    // body sleeps.
    App::ObjectsStateDump::AddFieldWriter(
        "vehicle", [](const Engine::GameObject& o, const std::string& base, Engine::StateDumpSink& out) {
            const auto* vc = o.GetComponent<App::Vehicles::VehicleComponents>();
            // Objects that are not vehicles leave here, before any vehicle key is written.
            if (!vc) return;
            const Engine::Rigidbody* body = vc->Body();
            // Converts m/s to km/h: a body moving at 10 m/s is written as 36. The full velocity
            // counts, so falling adds to the figure, and a vehicle without a body reads 0.
            out.Set(base + "speedKmh", body ? glm::length(body->Velocity()) * 3.6f : 0.0f);
            if (const Engine::GameObject* d = vc->driver.Get()) out.Set(base + "driver", d->Name());
            else out.SetNull(base + "driver");
            if (const auto* ai = vc->aiVehicle.Get()) out.Set(base + "status", VehicleStatusName(ai->vehicleStatus));
            else out.SetNull(base + "status");
            // Counts the driver's and the passenger's door, so the result is 0, 1 or 2; a vehicle
            // lacking one of the reservators simply counts nothing for it.
            int reserved = 0;
            if (vc->doorReservator && vc->doorReservator->Reserved()) ++reserved;
            if (vc->passengerDoorReservator && vc->passengerDoorReservator->Reserved()) ++reserved;
            out.Set(base + "doorsReserved", reserved);
            // A vehicle without a body is written as not sleeping rather than leaving the key out.
            out.Set(base + "sleeping", body && body->IsSleeping());
        });
    // The enabled camera behaviour ("FollowRigCamera", "VehicleCamera", ..., "none").
    Engine::RegisterStateDump("camera", [](Engine::World&, Engine::StateDumpSink& out) {
        if (const auto* cameras = App::ServiceLocator::Get<App::ICameraSwitch>(false))
            out.Set("camera", cameras->EnabledBehaviour());
        else out.SetNull("camera");
    });
    Engine::RegisterStateDump("hero", [](Engine::World& world, Engine::StateDumpSink& out) {
        Engine::GameObject* hero = world.FindWithTag(App::Tags::Player);
        // Written before the early return, so a world without a hero still yields "hero/present"
        // as false and no other key from this callback.
        out.Set("hero/present", hero != nullptr);
        if (!hero) return;
        out.Set("hero/position", hero->GetTransform().Position());
        out.Set("hero/yaw", hero->GetTransform().EulerAngles().y);
        // Taken from the motion sampler, not from the rigid body, so it shows the movement that
        // really happened even where the body's own velocity says otherwise.
        out.Set("hero/velocity", Engine::MotionSampler::Of(world).Velocity(*hero));
        // From here on each group depends on its own component, so a hero built without one of
        // them loses just those keys.
        if (auto* locomotion = hero->GetComponent<App::Player::CharacterControl>())
            out.Set("hero/grounded", locomotion->Grounded());
        if (auto* modes = hero->GetComponent<App::Player::CharacterModesHandler>())
            out.Set("hero/mode", App::Player::CharacterModeName(modes->GetRunningMode()));
        if (auto* health = hero->GetComponent<App::Util::Health>()) {
            out.Set("hero/health", health->GetCurrentHealthNumeric());
            out.Set("hero/maxHealth", health->maxHealth);
            out.Set("hero/dead", health->Dead());
        }
        if (auto* ragdoll = hero->GetComponent<App::Player::RagdollHelper>()) {
            out.Set("hero/ragdoll", App::Player::RagdollStateName(ragdoll->state));
            // The root stays behind while the body lies as a ragdoll; the hips tell where the body is.
            if (Engine::GameObject* hips = ragdoll->pelvis.Get()) out.Set("hero/hips", hips->GetTransform().Position());
        }
        // The vehicle the hero is in (from the start of an entry to the end of the exit), or null.
        const App::Vehicles::VehicleComponents* vehicle = nullptr;
        // The pointer stays null both when the monitor is missing and when it reports no vehicle;
        // either way the key is written as null.
        if (auto* monitor = hero->GetComponent<App::Player::PlayerMonitor>()) vehicle = monitor->GetVehicle();
        if (vehicle) out.Set("hero/vehicle", vehicle->Owner().Name());
        else out.SetNull("hero/vehicle");
        if (auto* armor = hero->GetComponent<App::Player::Armor>()) out.Set("hero/armor", armor->CurrentArmor());
        if (auto* climb = hero->GetComponent<App::Player::ClimbController>())
            out.Set("hero/climb/active", climb->Running());
        if (auto* fly = hero->GetComponent<App::Player::FlyController>()) {
            out.Set("hero/fly/active", fly->Running());
            out.Set("hero/fly/liftOff", fly->LiftingOff());
        }
        if (auto* eyes = hero->GetComponent<App::Player::LaserEyesController>()) {
            out.Set("hero/laser/firing", eyes->Running());
            // The "armed" key carries the controller's min field, so a change to that field's
            // meaning changes the dump too.
            out.Set("hero/laser/armed", eyes->min);
            out.Set("hero/laser/aim", eyes->AimPoint());
        }
        if (auto* energy = hero->GetComponent<App::Util::EnergyScript>()) {
            // Init runs before the value is read, and it does so on every dump, so it has to
            // tolerate repeated calls without resetting the current energy.
            energy->Init();
            out.Set("hero/energy", energy->currentEnergy);
        }
    });
}

}  // namespace Content::Characters
