/*
 * Runs a policeman's frame in strict order: an arrest under way comes first, then a new arrest,
 * then a body to stand over, and only without any of these the way back to his vehicle. OnFrame
 * decides; the walker does the moving and the animator handler shows the poses. The target and the
 * timers carry the state between frames, and the target may also be found while the module is off,
 * by the look-out in HasValidDeathTarget, so that OnEnable starts with it. OnDisable and
 * ResetStates both drop the target and the arrest, but only ResetStates forgets the vehicle.
 */
#include "game/ai/PoliceAIModule.h"

#include "game/ai/CrewBoarding.h"
#include "game/ai/DeathEnemiesMonitor.h"
#include "game/ai/NavmeshWalker.h"
#include "game/core/CustomExtensions.h"
#include "game/core/Health.h"
#include "game/core/PlayerModel.h"
#include "game/core/ServiceLocator.h"
#include "game/player/CrimeManager.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/PlayerMonitor.h"
#include "game/player/RagdollHelper.h"
#include "game/player/drivers/BikeDriver.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/VehicleHandleSensor.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace App::AI {

namespace {
constexpr float ArrestHeight = 2.0f;  // m of height difference beyond which the hero is out of reach
}  // namespace

using Player::Definition::PlayerAnimatorHandler;

void PoliceAIModule::OnCreate() {
    Engine::GameObject& root = ComponentsRoot();
    animatorHandler = CustomExtensions::GetComponentSafe<PlayerAnimatorHandler>(root);
    carDriver = CustomExtensions::GetComponentSafe<Player::CarDriver>(root);
    bikeDriver = root.GetComponent<Player::BikeDriver>();  // a policeman on foot may lack the bike
    vehicleHandleSensor = CustomExtensions::GetComponentSafe<Player::VehicleHandleSensor>(root);
    walker = CustomExtensions::GetComponentSafe<NavmeshWalker>(Owner());
    deathEnemiesMonitor = ServiceLocator::Get<DeathEnemiesMonitor>();
    // May stay empty: ArrestPossible then answers no, and UpdateArrest counts a running arrest as
    // lost.
    crimeManager = ServiceLocator::Get<Player::CrimeManager>(false);
}

bool PoliceAIModule::HasOwnVehicle() const { return myVehicle.Get() != nullptr; }

// Const, yet it may search: the mutable timer and target let a mere question find a body, which
// stays stored for OnEnable to go to.
bool PoliceAIModule::HasValidDeathTarget() const {
    if (deathTarget.IsValid()) return true;
    // The look-out of a policeman on foot: the module itself searches while it runs.
    if (IsActiveAndEnabled() || myVehicle.Get() || checkDeathsTimer.InProgress()) return false;
    // Started before the search, so an empty result costs the full interval too: after a miss at
    // second 10 the next search comes no earlier than second 13.
    checkDeathsTimer.Run(CheckDeathsInterval);
    DeathEnemiesMonitor* monitor = deathEnemiesMonitor.Get();
    if (!monitor) return false;
    deathTarget = monitor->FindAnyTarget(ComponentsRoot().GetTransform().Position(), SearchDistance);
    return deathTarget.IsValid();
}

float PoliceAIModule::DistanceTo(const Engine::GameObject* point) const {
    // Infinity fails every "near enough" test and passes every "too far" test, so a missing point
    // starts no investigation and ends an arrest.
    if (!point) return INFINITY;
    return glm::distance(ComponentsRoot().GetTransform().Position(), point->GetTransform().Position());
}

// The one point that the reach test, the turn towards the hero and the lost test all measure to;
// null without a player model.
Engine::GameObject* PoliceAIModule::HeroPoint() const {
    std::shared_ptr<Player::PlayerModel> model = ServiceLocator::GetPlayerModel();
    if (!model) return nullptr;
    if (Engine::GameObject* hips = model->PelvisTransform()) return hips;
    return model->HeroObject();
}

bool PoliceAIModule::ArrestPossible() const {
    Player::CrimeManager* crime = crimeManager.Get();
    if (!crime || crime->StarCount() <= 0 || crime->Busted()) return false;
    std::shared_ptr<Player::PlayerModel> model = ServiceLocator::GetPlayerModel();
    Engine::GameObject* hero = model ? model->HeroObject() : nullptr;
    if (!hero || !hero->ActiveInHierarchy()) return false;
    if (Util::Health* h = hero->GetComponent<Util::Health>(); h && h->Dead()) return false;
    if (auto* monitor = model->PlayerMonitor<Player::PlayerMonitor>(); monitor && monitor->GetVehicleDriver())
        return false;
    Engine::GameObject* point = HeroPoint();
    if (!point) return false;
    const Engine::Vec3 d = point->GetTransform().Position() - ComponentsRoot().GetTransform().Position();
    // Height and ground distance are judged apart: a hero 1.2 m away and 1.5 m higher is in reach,
    // though the straight line is about 1.9 m, while one 2.1 m higher is not, even directly
    // overhead.
    if (std::fabs(d.y) > ArrestHeight || glm::length(Engine::Vec3(d.x, 0.0f, d.z)) > arrestDistance) return false;
    auto* ragdoll = model->RagdollHelper<Player::RagdollHelper>();
    // Asked before the speed, so a hero who is tumbling fast can still be arrested.
    if (ragdoll && ragdoll->Ragdolled()) return true;
    auto* body = model->Rigidbody<Engine::Rigidbody>();
    // Without a body there is no speed to measure, and he counts as standing still.
    if (!body) return true;
    const Engine::Vec3 v = body->Velocity();
    // Vertical speed is left out: a velocity of (1.5, -6, 2) is 2.5 m/s along the ground and still
    // passes at the default limit.
    return glm::length(Engine::Vec3(v.x, 0.0f, v.z)) <= arrestableSpeed;
}

void PoliceAIModule::OnEnable() {
    if (Vehicles::VehicleComponents* vehicle = myVehicle.Get()) {
        if (Player::VehicleHandleSensor* sensor = vehicleHandleSensor.Get())
            sensor->SetTargetHandle(vehicle->handleTrigger.Get());
        // The body the car stopped for: the nearest in reach of where he got out.
        if (!deathTarget.IsValid())
            if (DeathEnemiesMonitor* monitor = deathEnemiesMonitor.Get())
                deathTarget = monitor->FindAnyTarget(ComponentsRoot().GetTransform().Position(), SearchDistance);
    }
    // The body his car stopped for is walked to; one his own look-out found on foot is run to, as one
    // found by the module's search.
    if (deathTarget.IsValid())
        if (NavmeshWalker* w = walker.Get())
            w->FollowTransform(this, deathTarget.WalkPoint(),
                               myVehicle.Get() ? NavmeshWalkerSpeed::Walk : NavmeshWalkerSpeed::Run);
}

// The calm work is cleared first, so no pose, walk or door wait runs on under the arrest. The
// target goes too, so afterwards he has to search afresh.
void PoliceAIModule::BeginArrest() {
    StopInvestigating();
    deathTarget = {};
    openDoorsTimer.Stop();
    if (NavmeshWalker* w = walker.Get()) w->Stop();
    if (Engine::GameObject* point = HeroPoint()) {
        Engine::Transform& t = ComponentsRoot().GetTransform();
        Engine::Vec3 to = point->GetTransform().Position() - t.Position();
        // Flattened so that he turns about the vertical axis only and does not tilt towards the
        // hips.
        to.y = 0.0f;
        // Normalizing a zero vector gives no direction; when he stands exactly over the hero he
        // keeps his heading.
        if (glm::length(to) > 1e-3f) t.SetRotation(Engine::LookRotation(glm::normalize(to)));
    }
    if (PlayerAnimatorHandler* anim = animatorHandler.Get()) anim->SetArrest(true);
    std::shared_ptr<Player::PlayerModel> model = ServiceLocator::GetPlayerModel();
    // Has to happen before the first UpdateArrest, which takes a hero who is not ragdolled as one
    // who got away.
    if (auto* ragdoll = model ? model->RagdollHelper<Player::RagdollHelper>() : nullptr) ragdoll->SetRagdolled(true);
    arrested = false;
    arrestTimer.Run(arrestDuration);
}

// Also called when no arrest is on, by OnDisable and ResetStates. It undoes only the policeman's
// side; the hero's ragdoll is left as it is.
void PoliceAIModule::EndArrest() {
    arrestTimer.Stop();
    arrested = false;
    if (PlayerAnimatorHandler* anim = animatorHandler.Get()) anim->SetArrest(false);
}

// Two phases: until the bust the timer answers, after it the arrested flag together with Busted().
// Once the hero is released this turns false while arrested is still set, which is how OnFrame
// knows to end the pose.
bool PoliceAIModule::Arresting() const {
    if (arrestTimer.Running()) return true;
    const Player::CrimeManager* crime = crimeManager.Get();
    return arrested && crime && crime->Busted();
}

void PoliceAIModule::UpdateArrest() {
    Player::CrimeManager* crime = crimeManager.Get();
    if (arrested) return;  // the bust is made; the pose holds while the hero stays busted
    std::shared_ptr<Player::PlayerModel> model = ServiceLocator::GetPlayerModel();
    Engine::GameObject* hero = model ? model->HeroObject() : nullptr;
    Util::Health* health = hero ? hero->GetComponent<Util::Health>() : nullptr;
    auto* monitor = model ? model->PlayerMonitor<Player::PlayerMonitor>() : nullptr;
    auto* ragdoll = model ? model->RagdollHelper<Player::RagdollHelper>() : nullptr;
    // He got away: up on his feet again, dead, in a vehicle, or nobody keeps the score any more.
    const bool lost = !crime || !hero || (health && health->Dead()) || (monitor && monitor->GetVehicleDriver()) ||
                      (ragdoll && !ragdoll->Ragdolled()) || DistanceTo(HeroPoint()) > arrestDistance + ArrestHeight;
    // With the defaults the distance limit is 1.5 + 2 = 3.5 m in a straight line. The farthest
    // start, 1.5 m away and 2 m up, is only 2.5 m off, so an arrest is not lost over the distance
    // it began at.
    if (lost) {
        EndArrest();
        return;
    }
    if (!arrestTimer.Done()) return;
    arrestTimer.Stop();
    arrested = true;
    // The lost test has ruled out a null crime manager. The hero may already have been busted
    // elsewhere during the countdown, and the bust is not repeated then.
    if (!crime->Busted()) crime->SetBusted(true);
}

// Stopping the timer is what makes Investigating() false; the target is left to the caller.
void PoliceAIModule::StopInvestigating() {
    if (PlayerAnimatorHandler* anim = animatorHandler.Get()) anim->SetInvestigate(false);
    blendInvestigateTimer.Stop();
}

void PoliceAIModule::OnFrame() {
    if (Arresting()) {
        UpdateArrest();
        return;
    }
    if (arrested) EndArrest();  // the respawn has released the hero
    if (ArrestPossible()) {
        BeginArrest();
        return;
    }
    NavmeshWalker* w = walker.Get();
    PlayerAnimatorHandler* anim = animatorHandler.Get();
    Engine::Random& random = GetRandom();

    bool valid = deathTarget.IsValid();
    // The Investigating() test lets this run once on arrival; otherwise the pose and its timer
    // would start over each frame.
    if (valid && !Investigating() && DistanceTo(deathTarget.WalkPoint()) <= InvestigateDistance) {
        if (anim) {
            anim->InvestigateBlend.ForceValue(random.Range(0, 2) == 0 ? 0.0f : 1.0f);
            anim->SetInvestigate(true);
        }
        if (w) w->Stop();
        blendInvestigateTimer.Run(random.Range(MinPoseTime, MaxPoseTime));
    }
    // The body vanished while he stood over it. The pose ends before the search below, so a new
    // target can be investigated in its turn.
    if (!valid && Investigating()) {
        StopInvestigating();
        deathTarget = {};
    }
    if (blendInvestigateTimer.Done()) {
        // Rerun with a fresh random length, so the poses change every 4 to 6 s and not in a fixed
        // rhythm.
        blendInvestigateTimer.Run(random.Range(MinPoseTime, MaxPoseTime));
        // Chosen from the value being blended to, not the current one, so the poses alternate even
        // if the last blend has not finished.
        if (anim) anim->InvestigateBlend.BlendTo(anim->InvestigateBlend.TargetValue() == 0.0f ? 1.0f : 0.0f);
    }
    if (anim && !anim->InvestigateBlend.Done()) anim->InvestigateBlend.Advance(GetTime().DeltaTime());

    if (!valid && !checkDeathsTimer.InProgress()) {
        checkDeathsTimer.Run(CheckDeathsInterval);
        if (DeathEnemiesMonitor* monitor = deathEnemiesMonitor.Get()) {
            AI::DeathTarget found = monitor->FindAnyTarget(ComponentsRoot().GetTransform().Position(), SearchDistance);
            if (found.IsValid()) {
                deathTarget = found;
                // Without this the frame would fall through to GoBackToVehicle just after he was
                // sent to a body.
                valid = true;
                if (w) w->FollowTransform(this, deathTarget.WalkPoint(), NavmeshWalkerSpeed::Run);
            }
        }
    }
    if (valid) return;
    GoBackToVehicle();
}

// A policeman without a vehicle gets no order here. The door timer belongs to the module so that
// BeginArrest and OnDisable can cancel the wait at the handle.
void PoliceAIModule::GoBackToVehicle() {
    Vehicles::VehicleComponents* vehicle = myVehicle.Get();
    if (!vehicle) return;
    Player::AbstractVehicleDriver* driver = nullptr;
    if (vehicle->type == Vehicles::VehicleType::Bike) driver = bikeDriver.Get();
    else driver = carDriver.Get();
    WalkBackAndBoard(*this, walker.Get(), *vehicle, driver, openDoorsTimer, OpenDoorsDelay);
}

// The walker's follow order would outlive the module, so it is stopped here. Clearing the search
// timer lets the look-out search at once; myVehicle stays for the next enable.
void PoliceAIModule::OnDisable() {
    if (NavmeshWalker* w = walker.Get()) w->Stop();
    StopInvestigating();
    EndArrest();
    deathTarget = {};
    openDoorsTimer.Stop();
    checkDeathsTimer.Stop();
}

// With the vehicle forgotten, a reused person counts as one on foot until he is given another.
void PoliceAIModule::ResetStates() {
    StopInvestigating();
    EndArrest();
    myVehicle = nullptr;
    deathTarget = {};
    openDoorsTimer.Stop();
    checkDeathsTimer.Stop();
}

}  // namespace App::AI
