/*
 * Turns the hits, death and vehicle thefts one person suffers into time stamps and crimes.
 * OnCreate subscribes to the health and the three drivers on the root; their events run the
 * handlers, which write the stamps and hand crimes to Report. The damage handler also notes
 * whether the hero dealt the hit, and the death handler relies on that note, so a hit has to
 * arrive before the death it causes. The queries compare stamps with the game clock through
 * Recent.
 */
#include "game/ai/AggressionTracker.h"

#include "game/core/DamageTypes.h"
#include "game/core/Health.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/CrimeManager.h"
#include "game/player/drivers/BicycleDriver.h"
#include "game/player/drivers/BikeDriver.h"
#include "game/player/drivers/CarDriver.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace App::AI {

namespace {
constexpr size_t KeptCrimes = 16;

// The vehicle's seated driver is the hero.
bool DrivenByHero(Engine::GameObject* vehicle) {
    if (!vehicle) return false;
    auto* components = vehicle->GetComponent<Vehicles::VehicleComponents>();
    // The object passed in may be a part of the vehicle, so the root is tried when it has no such
    // component itself.
    if (!components) components = vehicle->Root().GetComponent<Vehicles::VehicleComponents>();
    Engine::GameObject* driver = components ? components->driver.Get() : nullptr;
    return driver && driver->CompareTag(Tags::Player);
}
}  // namespace

void AggressionTracker::OnCreate() {
    Engine::GameObject& root = ComponentsRoot();
    health = root.GetComponent<Util::Health>();
    bikeDriver = root.GetComponent<Player::BikeDriver>();
    carDriver = root.GetComponent<Player::CarDriver>();
    bicycleDriver = root.GetComponent<Player::BicycleDriver>();
    crimeManager = ServiceLocator::Get<Player::CrimeManager>(false);
    connections.clear();
    if (Util::Health* h = health.Get()) {
        connections.push_back(
            h->OnDamage.Connect([this](float d, int t, Engine::GameObject* a) { OnDamage(d, t, a); }));
        connections.push_back(h->OnDie.Connect([this] { OnDie(); }));
    }
    auto kicked = [this] { OnKickedOutOffVehicle(); };
    if (auto* d = bikeDriver.Get()) connections.push_back(d->OnKickedOutOffVehicle.Connect(kicked));
    if (auto* d = carDriver.Get()) connections.push_back(d->OnKickedOutOffVehicle.Connect(kicked));
    if (auto* d = bicycleDriver.Get()) connections.push_back(d->OnKickedOutOffVehicle.Connect(kicked));
}

void AggressionTracker::OnDestroy() { connections.clear(); }

// The last-hit flag is cleared with the stamps; otherwise a reused person who dies without a new
// hit would count as the hero's victim.
void AggressionTracker::ResetStates() {
    lastAgressionTime = -1.0f;
    lastShotTime = -1.0f;
    lastPunchTime = -1.0f;
    lastVehicleHitTime = -1.0f;
    lastKickedOutOffVehicleTime = -1.0f;
    lastDamageByHero = false;
}

bool AggressionTracker::Recent(float stamp, float interval) const {
    // Early in a session the comparison alone would accept -1: at 10 s with a 30 s interval, -20 <
    // -1 holds. At later times a stamp of 100 is recent until just before 130.
    if (stamp == -1.0f) return false;
    return Now() - interval < stamp;
}

float AggressionTracker::Now() const { return GetTime().GameTime(); }

void AggressionTracker::OnDamage(float, int damageType, Engine::GameObject* agressor) {
    const float now = Now();
    // Only the hero commits crimes: a hit by nobody (a kill zone, a console hit), by the victim himself
    // (a driver hurt by his own crash) or by another person (a policeman's stray bullet in a shoot-out)
    // stamps the memory but reports nothing.
    const bool byHero = agressor && &agressor->Root() != &ComponentsRoot() && agressor->Root().CompareTag(Tags::Player);
    lastDamageByHero = byHero;
    switch (damageType) {
        case DamageTypes::Punch:
            lastAgressionTime = lastPunchTime = now;
            if (byHero) Report(Player::CrimeType::PunchPerson);
            break;
        case DamageTypes::Shot:
        case DamageTypes::Laser:
            lastAgressionTime = lastShotTime = now;
            if (byHero) Report(Player::CrimeType::ShotPerson);
            break;
        case DamageTypes::HitByVehicle:
            // Here the aggressor is taken as the vehicle, so its driver decides; with anyone else
            // at the wheel nothing is stamped or reported.
            if (!DrivenByHero(agressor)) break;
            lastAgressionTime = lastVehicleHitTime = now;
            Report(Player::CrimeType::HitPersonByVehicle);
            break;
        case DamageTypes::Burn:
            // Burning by the hero counts as an attack only: no shot stamp and no crime.
            if (agressor && agressor->Root().CompareTag(Tags::Player)) lastAgressionTime = now;
            break;
        default: break;
    }
}

void AggressionTracker::OnDie() {
    // A death is the hero's crime only when the last hit was his (a Kill without a hit, a fall into a
    // kill zone, a policeman's bullet, is nobody's).
    if (lastDamageByHero) Report(Ganster ? Player::CrimeType::KillPersonGanster : Player::CrimeType::KillPerson);
}

void AggressionTracker::OnKickedOutOffVehicle() {
    lastAgressionTime = lastKickedOutOffVehicleTime = Now();
    Report(Player::CrimeType::StealVehicle);
}

// Taking the later time keeps an old noise from moving back the stamp of a newer attack.
void AggressionTracker::HearGunfire(float when) { lastAgressionTime = std::max(lastAgressionTime, when); }

void AggressionTracker::Report(Player::CrimeType crime) {
    // The oldest entry goes before the new one is added, so the list never exceeds KeptCrimes.
    if (reported.size() >= KeptCrimes) reported.erase(reported.begin());
    reported.push_back(crime);
    if (Player::CrimeManager* crimes = crimeManager.Get()) crimes->MarkCrime(crime);
    // Listeners come last and find the crime already recorded.
    OnCrime(crime);
}

}  // namespace App::AI
