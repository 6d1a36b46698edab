/*
 * Decides at intervals whether a person has a track on the hero, by hearing first and by distance
 * zone, view angle and sight line after that. OnFrame waits for the timer and calls Check, which
 * moves trackedUntil forward on success and otherwise lets it run out. SightTest casts between the
 * ends that SightLine computes and sorts what was hit; its result serves both shootability and
 * tracking. The hero is looked up anew for each check, so a changed hero object is followed.
 */
#include "game/ai/AIScanner.h"

#include "game/core/HeroNoise.h"
#include "game/core/Layers.h"
#include "game/core/PlayerModel.h"
#include "game/core/ServiceLocator.h"
#include "game/core/WhoIs.h"
#include "game/player/PlayerMonitor.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace App::AI {
namespace {

constexpr Engine::LayerMask SightMask = Engine::LayerBit(Layers::Default) | Engine::LayerBit(Layers::Impact) |
                                        Engine::LayerBit(Layers::Player) | Engine::LayerBit(Layers::Enemy) |
                                        Engine::LayerBit(Layers::Climbable) | Engine::LayerBit(Layers::Ground);

// Below this length a direction is not normalised, which avoids dividing by zero when the two
// positions coincide.
constexpr float DegenerateLength = 0.00001f;  // m

bool IsVehicleKind(const WhoIsResult& r) {
    const WhoIsEntities& e = WhoIs::E();
    return r.Compare(e.Vehicle) || r.Compare(e.Bicycle) || r.Compare(e.Gyroboard);
}

}  // namespace

float AIScanner::LastNoiseTime(const Engine::World& world) { return HeroNoise::LastNoiseTime(world); }

void AIScanner::OnCreate() {
    player = ServiceLocator::GetPlayerModel();
    ComponentsRoot();
}

void AIScanner::OnStart() { checkTimer.FakeDone(std::max(interval, 0.0f)); }

void AIScanner::ResetStates() {
    trackedUntil = -1.0f;
    hasTrackToPlayer = false;
    trackShootable = false;
    shootable = false;
    checkTimer.FakeDone(std::max(interval, 0.0f));
}

// Turning it on leaves shootable as it is until the next check casts a line; turning it off must
// clear it, since Check no longer updates it.
void AIScanner::SetTrackShootable(bool value) {
    trackShootable = value;
    if (!value) shootable = false;
}

// Only the end time is copied, so the shared track expires together with the other's: with 12 here
// and 15 there, this one becomes 15.
void AIScanner::UpdateByOtherScanner(const AIScanner& otherScanner) {
    if (!otherScanner.HasTrackToPlayer() || otherScanner.trackedUntil <= trackedUntil) return;
    hasTrackToPlayer = true;
    trackedUntil = otherScanner.trackedUntil;
}

Engine::GameObject* AIScanner::Hero() const {
    // The model is re-pointed when the hero changes; a scene change gives a new one.
    if (!player || !player->HeroObject()) return nullptr;
    return player->HeroObject();
}

// vehicleRoot must not be null, as it is written first. It holds the vehicle's object on true and
// null on false, so callers may dereference it only after true.
bool AIScanner::HeroInVehicle(Engine::GameObject** vehicleRoot) const {
    *vehicleRoot = nullptr;
    const auto* monitor = player ? player->PlayerMonitor<Player::PlayerMonitor>() : nullptr;
    const Vehicles::VehicleComponents* vehicle = monitor ? monitor->GetVehicle() : nullptr;
    if (!vehicle) return false;
    *vehicleRoot = &vehicle->Owner();
    return true;
}

void AIScanner::OnFrame() {
    if (!checkTimer.Done()) return;
    checkTimer.Run(std::max(interval, 0.0f));
    Check();
}

bool AIScanner::InFieldOfView(const Engine::Vec3& toHero) const {
    const float len = glm::length(toHero);
    if (len <= DegenerateLength) return true;  // a degenerate direction counts as straight ahead
    const Engine::Vec3 forward = ComponentsRoot().GetTransform().Forward();
    // Rounding can push the dot product just past 1, where acos gives NaN and the comparison would
    // fail for a hero straight ahead.
    const float cosine = std::clamp(glm::dot(forward, toHero / len), -1.0f, 1.0f);
    // maxAngle is measured to either side of forward, so 30 gives a cone 60 degrees wide.
    return glm::degrees(std::acos(cosine)) <= maxAngle;
}

void AIScanner::Check() {
    Engine::GameObject* hero = Hero();
    if (!hero) return;  // no hero in this scene: nothing to perceive, the track just ages
    const float now = GetTime().GameTime();
    const Engine::Vec3 self = ComponentsRoot().GetTransform().Position();
    const Engine::Vec3 toHero = hero->GetTransform().Position() - self;
    const float distance = glm::length(toHero);

    bool sightTested = false;
    SightResult sight;
    // Done before hearing and zones, because their early returns would otherwise leave shootable
    // at an old value.
    if (trackShootable) {
        sight = SightTest();
        sightTested = true;
        shootable = sight.hit && !sight.vehicleHit;
    }

    // Hearing needs neither zone nor sight. With now = 100, a noise at 98.5 is inside the 2 s
    // window and the track runs until 104.
    if (distance < hearDistance && LastNoiseTime(GetWorld()) >= now - NoiseHearDuration) {
        trackedUntil = now + NoiseTrackDuration;
        hasTrackToPlayer = true;
        return;
    }

    // The flag is recomputed here, not between checks. The returns below keep a track that is
    // still running; they just do not renew it.
    hasTrackToPlayer = trackedUntil >= now;
    const AIScannerZone* zone = zones ? zones->GetZone(distance) : nullptr;
    if (!zone) return;

    bool needSight = false;
    // A running track skips trackNew and the view angle, so a person who has noticed the hero can
    // keep him in zones where he could not have started.
    if (hasTrackToPlayer) {
        needSight = zone->useRaycastTracked;
    } else {
        if (!zone->trackNew) return;
        if (!zone->use360Angle && !InFieldOfView(toHero)) return;
        needSight = zone->useRaycast;
    }
    if (needSight) {
        if (!sightTested) sight = SightTest();
        if (!sight.hit) return;
    }
    trackedUntil = now + zone->keepTrackDuration;
    hasTrackToPlayer = true;
}

bool AIScanner::SightLine(Engine::Vec3& from, Engine::Vec3& to) const {
    Engine::GameObject* hero = Hero();
    if (!hero) return false;
    const Engine::Vec3 self = ComponentsRoot().GetTransform().Position();
    const Engine::Vec3 heroPosition = hero->GetTransform().Position();
    Engine::Vec3 direction = heroPosition - self;
    const float len = glm::length(direction);
    // When both stand on the same spot the direction is zero and the line starts without the step
    // ahead.
    direction = len > DegenerateLength ? direction / len : Engine::Vec3(0.0f);
    Engine::GameObject* vehicle = nullptr;
    const bool inVehicle = HeroInVehicle(&vehicle);
    if (Engine::GameObject* origin = raycastOrigin.Get()) {
        from = origin->GetTransform().Position();
    } else {
        const Engine::Vec3 lift = inVehicle ? Engine::Vec3(0.0f, VehicleSightFromHeight, 0.0f) : RaycastOffset;
        from = self + lift + direction * SightStartAhead;
    }
    to = heroPosition + (inVehicle ? Engine::Vec3(0.0f, VehicleSightToHeight, 0.0f) : RaycastOffset);
    return true;
}

AIScanner::SightResult AIScanner::SightTest() const {
    SightResult result;
    Engine::Vec3 from, to;
    if (!SightLine(from, to)) return result;
    Engine::PhysicsWorld* physics = GetWorld().GetSystem<Engine::PhysicsWorld>();
    if (!physics) return result;
    // Trigger volumes (sensors, attack zones) are invisible: they neither block the view nor count as
    // seeing the hero.
    Engine::RaycastHit hit;
    if (!physics->Linecast(from, to, hit, SightMask, Engine::QueryTriggers::Ignore) || !hit.collider) return result;
    const WhoIsResult who = WhoIs::Resolve(*hit.collider, WhoIs::M().AIScanner);
    if (who.IsEmpty()) return result;  // a wall, the ground or a prop blocks the view
    result.hit = true;
    Engine::GameObject* vehicle = nullptr;
    if (IsVehicleKind(who) && HeroInVehicle(&vehicle))
        result.vehicleHit = who.root == vehicle || who.root == &vehicle->Root();
    return result;
}

}  // namespace App::AI
