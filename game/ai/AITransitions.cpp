/*
 * Chooses which behaviour module of a person runs: walking, fleeing, fighting, shooting, burning,
 * or a crew or taxi job. OnCreate collects the components and connects the ragdoll, driver and
 * death events. Each frame OnFrame deals with death, falls, driving and fire first, then fills a
 * Situation and lets Decide, which reads nothing but that argument, name the module to switch to.
 * SwitchTo turns the others off before turning one on. The event handlers change modules outside
 * this path, when he falls, gets up, drives or leaves his vehicle, and death may end in a loot
 * drop.
 */
#include "game/ai/AITransitions.h"

#include "game/ai/AIScanner.h"
#include "game/ai/AggressionTracker.h"
#include "game/ai/BurningAIModule.h"
#include "game/ai/FightAIModule.h"
#include "game/ai/FleeAIModule.h"
#include "game/ai/FreeWalkAIModule.h"
#include "game/ai/ICrewAIModule.h"
#include "game/ai/IStreetVehicleAIModule.h"
#include "game/ai/ITaxiStopperAIModule.h"
#include "game/ai/NavmeshWalker.h"
#include "game/ai/PoliceAIModule.h"
#include "game/ai/ShotAIModule.h"
#include "game/core/AttackZone.h"
#include "game/core/Health.h"
#include "game/core/HeroNoise.h"
#include "game/core/ServiceLocator.h"
#include "game/player/CrimeManager.h"
#include "game/player/PlayerMonitor.h"
#include "game/player/RagdollHelper.h"
#include "game/player/ShotController.h"
#include "game/player/drivers/BicycleDriver.h"
#include "game/player/drivers/BikeDriver.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/GyroboardDriver.h"
#include "game/player/weapons/CollectableGunLoadFactory.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>

namespace App::AI {

namespace {

constexpr float GunDropChance = 40.0f;  // of 100
constexpr float HealBoxChance = 25.0f;  // of 100, on the third draw
constexpr float ArmorChance = 40.0f;    // of 100, on the third draw, when no heal box
// Applied to each side of the body: the gun lies at -0.4 and the money at +0.4 along x.
constexpr float LootSpacing = 0.4f;     // m along world x between the gun and the money
constexpr const char* MoneyPickupPath = "Pickups/Money";
constexpr const char* HealBoxPickupPath = "Pickups/HealBox";
constexpr const char* ArmorPickupPath = "Pickups/Armor";
constexpr float Unreachable = 1e9f;  // m: the distance to a scene without a hero

template <class T>
T* As(const Engine::Handle<Engine::Component>& h) {
    // An empty slot and a component that lacks the interface both give null, so callers need one
    // test for the two.
    return dynamic_cast<T*>(h.Get());
}

bool IsOn(const Engine::Component* c) { return c && c->Enabled(); }

// Null is accepted because a person may lack any of the modules; switching a missing one does
// nothing.
void SetOn(Engine::Component* c, bool on) {
    if (c) c->SetEnabled(on);
}

}  // namespace

void AITransitions::OnCreate() {
    Engine::GameObject& self = Owner();
    Engine::GameObject& root = ComponentsRoot();
    // Modules, walker and scanner sit beside this component; templates may set the slots, the rest are
    // found here.
    if (!freeWalkAIModule.IsSet()) freeWalkAIModule = self.GetComponent<FreeWalkAIModule>();
    if (!fleeAIModule.IsSet()) fleeAIModule = self.GetComponent<FleeAIModule>();
    if (!fightAIModule.IsSet()) fightAIModule = self.GetComponent<FightAIModule>();
    if (!shotAIModule.IsSet()) shotAIModule = self.GetComponent<ShotAIModule>();
    if (!burningAIModule.IsSet()) burningAIModule = self.GetComponent<BurningAIModule>();
    if (!walker.IsSet()) walker = self.GetComponent<NavmeshWalker>();
    if (!scanner.IsSet()) scanner = self.GetComponent<AIScanner>();
    if (!aggressionTracker.IsSet()) aggressionTracker = self.GetComponent<AggressionTracker>();

    // These belong to the body, so they are taken from the components root and not from this
    // object. Unlike the slots above, they are overwritten whatever they held.
    carDriver = root.GetComponent<Player::CarDriver>();
    bikeDriver = root.GetComponent<Player::BikeDriver>();
    bicycleDriver = root.GetComponent<Player::BicycleDriver>();
    gyroboardDriver = root.GetComponent<Player::GyroboardDriver>();
    shotController = root.GetComponent<Player::ShotController>();
    health = root.GetComponent<Util::Health>();
    ragdollHelper = root.GetComponent<Player::RagdollHelper>();
    agent = root.GetComponent<Engine::NavMeshAgent>();
    attackZone.Set(root.GetComponentInChildren<Util::AttackZone>(true));
    crimeManager = ServiceLocator::Get<Player::CrimeManager>(false);

    // The handlers below capture this. The list is emptied first so that a second OnCreate does
    // not keep the earlier connections, and again in OnDestroy so that none is kept past the
    // component's life.
    connections.clear();
    if (Player::RagdollHelper* r = ragdollHelper.Get()) {
        connections.push_back(r->OnRaggdolled.Connect([this](bool on) { OnRagdolled(on); }));
        connections.push_back(r->OnStandUpDone.Connect([this] { OnStandUpDone(); }));
    }
    // The same three handlers serve the car and the bike. Bicycle and gyroboard drivers are not
    // connected; for them OnFrame relies on Driving().
    auto before = [this] { OnBeforeDrive(); };
    auto after = [this] { OnAfterDrive(); };
    auto kick = [this] { OnKickOutDriver(); };
    if (Player::CarDriver* d = carDriver.Get()) {
        connections.push_back(d->BeforeRun.Connect(before));
        connections.push_back(d->AfterStop.Connect(after));
        connections.push_back(d->OnKickOutDriver.Connect(kick));
    }
    if (Player::BikeDriver* d = bikeDriver.Get()) {
        connections.push_back(d->BeforeRun.Connect(before));
        connections.push_back(d->AfterStop.Connect(after));
        connections.push_back(d->OnKickOutDriver.Connect(kick));
    }
    if (Util::Health* h = health.Get()) connections.push_back(h->OnDie.Connect([this] { OnDeath(); }));
}

void AITransitions::OnStart() {
    // The street-vehicle module may be given by the traffic after creation; its event is taken here.
    if (auto* street = As<IStreetVehicleAIModule>(streetVehicleAIModule))
        connections.push_back(street->LooseVehicleEvent().Connect([this] { OnLooseVehicle(); }));
}

void AITransitions::OnDestroy() { connections.clear(); }

// Looks the monitor up again whenever the cached handle is empty. HeroInVehicle reads the cache
// alone, so OnFrame calls this before it.
Player::PlayerMonitor* AITransitions::Monitor() {
    Player::PlayerMonitor* m = playerMonitor.Get();
    if (!m) {
        m = ServiceLocator::Get<Player::PlayerMonitor>(false);
        playerMonitor = m;
    }
    return m;
}

// Without a crime manager the hero counts as not wanted.
int AITransitions::StarCount() const {
    const Player::CrimeManager* crimes = crimeManager.Get();
    return crimes ? crimes->StarCount() : 0;
}

// Leaves him with his modules off, free walking included; whoever resets him has to start one. A
// civilian gets a new temperament, others keep theirs and draw a new gun.
void AITransitions::ResetStates() {
    DisableAllModules(true, true);
    // Repeated here because DisableAllModules spares this module while he rides a bicycle or
    // gyroboard, and a reset must end it regardless.
    SetOn(streetVehicleAIModule.Get(), false);
    aggressive = false;
    burning = false;
    if (civil) {
        // The upper bound is excluded, so the draw is 0 or 1: half Fearful, half Brave, never
        // Policeman.
        temperament = GetRandom().Range(0, 2) == 0 ? AITemperament::Fearful : AITemperament::Brave;
    } else if (ShotAIModule* shot = shotAIModule.Get()) {
        const Player::ShotController* guns = shotController.Get();
        const std::vector<GunType>* types = guns ? &guns->GunTypes() : nullptr;
        // With three guns the index is 0 to 2. Without guns the type is Unknown, which Decide
        // treats as unarmed.
        shot->gunType = types && !types->empty()
                            ? (*types)[static_cast<size_t>(GetRandom().Range(0, static_cast<int>(types->size())))]
                            : GunType::Unknown;
    }
}

// The flags spare modules that must outlive the event: a fall keeps the street-vehicle module, and
// getting into a vehicle keeps the taxi job.
void AITransitions::DisableAllModules(bool includeStreetVehicleModule, bool includeTaxiStopper) {
    SetOn(fleeAIModule.Get(), false);
    SetOn(fightAIModule.Get(), false);
    SetOn(shotAIModule.Get(), false);
    SetOn(freeWalkAIModule.Get(), false);
    SetOn(burningAIModule.Get(), false);
    SetOn(rescuerAIModule.Get(), false);
    SetOn(policeAIModule.Get(), false);
    if (includeTaxiStopper) SetOn(taxiStopperAIModule.Get(), false);
    if (includeStreetVehicleModule) {
        // On a bicycle or gyroboard the street-vehicle module stays on even when asked for,
        // because the ride is still going on.
        const bool onTwoWheels =
            (bicycleDriver.Get() && bicycleDriver->Running()) || (gyroboardDriver.Get() && gyroboardDriver->Running());
        if (!onTwoWheels) SetOn(streetVehicleAIModule.Get(), false);
    }
}

// Null is allowed and leaves him with nothing newly enabled.
void AITransitions::SwitchTo(Engine::Component* module) {
    DisableAllModules(true, true);
    SetOn(module, true);
}

// Turns nothing else off, so a caller must already have disabled whatever would compete with
// walking.
void AITransitions::EnableFreeWalk() { SetOn(freeWalkAIModule.Get(), true); }

bool AITransitions::Driving() const {
    return (carDriver.Get() && carDriver->Running()) || (bikeDriver.Get() && bikeDriver->Running()) ||
           (bicycleDriver.Get() && bicycleDriver->Running()) || (gyroboardDriver.Get() && gyroboardDriver->Running());
}

bool AITransitions::HeroInVehicle() const {
    const Player::PlayerMonitor* m = playerMonitor.Get();
    return m && m->SittingInVehicle();
}

// Returns the first enabled module in this order, which matters when two are on at once, such as
// free walking beside the street-vehicle module. The result is never null; "" means none.
const char* AITransitions::EnabledModuleName() const {
    if (IsOn(freeWalkAIModule.Get())) return "FreeWalkAIModule";
    if (IsOn(fleeAIModule.Get())) return "FleeAIModule";
    if (IsOn(fightAIModule.Get())) return "FightAIModule";
    if (IsOn(shotAIModule.Get())) return "ShotAIModule";
    if (IsOn(burningAIModule.Get())) return "BurningAIModule";
    if (IsOn(rescuerAIModule.Get())) return "RescuerAIModule";
    if (IsOn(policeAIModule.Get())) return "PoliceAIModule";
    if (IsOn(streetVehicleAIModule.Get())) return "StreetVehicleAIModule";
    if (IsOn(taxiStopperAIModule.Get())) return "TaxiStopperAIModule";
    return "";
}

// Returns false only for a component that is no crew module. True ends the calm step in OnFrame,
// even when the crew member has nothing to do, so a rescuer's answer keeps the police step from
// running.
bool AITransitions::CrewStep(Engine::Component* module) {
    const auto* crew = dynamic_cast<const ICrewAIModule*>(module);
    if (!crew) return false;
    // A crew member with neither a vehicle of his own nor a death target goes back to walking. The
    // next test then sees the module off, and the one after it returns without switching it on
    // again.
    if (IsOn(module) && !crew->HasOwnVehicle() && !crew->HasValidDeathTarget()) {
        SetOn(module, false);
        EnableFreeWalk();
    }
    if (IsOn(module)) return true;
    if (!crew->HasOwnVehicle() && !crew->HasValidDeathTarget()) return true;
    SwitchTo(module);
    return true;
}

void AITransitions::OnFrame() {
    // 1. The fists hit only while fighting.
    if (Util::AttackZone* zone = attackZone.Get()) {
        const bool fighting = IsOn(fightAIModule.Get());
        // Compared first so that SetActive is called on a change and not every frame.
        if (zone->Owner().ActiveSelf() != fighting) zone->Owner().SetActive(fighting);
    }
    // 2. A taxi stopper without its car or its job walks on.
    if (auto* stopper = As<ITaxiStopperAIModule>(taxiStopperAIModule); stopper && IsOn(taxiStopperAIModule.Get())) {
        if (stopper->LostCar()) {
            // The mission is reported as failed while the module is still on; the other branch has
            // no current mission to fail.
            stopper->FinishMissionFailed();
            SetOn(taxiStopperAIModule.Get(), false);
            EnableFreeWalk();
        } else if (!stopper->MissionIsCurrent()) {
            SetOn(taxiStopperAIModule.Get(), false);
            EnableFreeWalk();
        }
    }
    AIScanner* scan = scanner.Get();
    // 3. The dead choose nothing.
    Util::Health* h = health.Get();
    // Returning here keeps everything below from starting a module on a dead person.
    if (h && h->Dead()) {
        SetOn(scan, false);
        return;
    }
    // 4.-5. What was done to him decides whether he looks for the hero at all.
    const AggressionTracker* memory = aggressionTracker.Get();
    // Decide runs twice per frame on this struct. The first call comes before distance and track
    // are known, and only its scannerOn is used, which depends on just the fields set here. The
    // scanner has to be switched before the returns for lying and driving.
    Situation now;
    now.temperament = temperament;
    now.attacked = memory && memory->AttackedRecently(AggressionMemory);
    now.shot = memory && memory->ShotRecently(AggressionMemory);
    const ShotAIModule* shotModule = shotAIModule.Get();
    now.armed = shotModule && shotModule->gunType != GunType::Unknown;
    now.starCount = StarCount();
    const Decision scanning = Decide(now);
    SetOn(scan, scanning.scannerOn);
    // 6.-7. A body lying, standing up or driving is left to its own components.
    if (const Player::RagdollHelper* r = ragdollHelper.Get(); r && (r->Ragdolled() || r->StandingUp())) return;
    if (Driving()) {
        // Fire gets him out first: every driver he has is told to stop, and the burning module can
        // start once Driving() is false on a later frame.
        if (burning) {
            if (auto* d = carDriver.Get()) d->Stop();
            if (auto* d = bikeDriver.Get()) d->Stop();
            if (auto* d = bicycleDriver.Get()) d->Stop();
            if (auto* d = gyroboardDriver.Get()) d->Stop();
        }
        return;
    }
    // 8. Burning runs about until the fire ends.
    if (BurningAIModule* burn = burningAIModule.Get()) {
        // The enabled state of the module is compared with the flag, so each start and each end is
        // handled once. While it stays on, the return below blocks fleeing, fighting and crew
        // work.
        if (burning && !burn->Enabled()) {
            SwitchTo(burn);
            return;
        }
        if (!burning && burn->Enabled()) {
            burn->SetEnabled(false);
            EnableFreeWalk();
        }
        if (burn->Enabled()) return;
    }
    // 9.-15. Flee, attack or calm down.
    Player::PlayerMonitor* hero = Monitor();
    // Without a hero the distance is 1e9 m, so the tests for being near fail and no special case
    // is needed.
    now.distance = hero ? hero->GetDistance(ComponentsRoot().GetTransform().Position()) : Unreachable;
    if (temperament == AITemperament::Fearful) {
        HearGunfire(now.distance);
        // Read again because HearGunfire may just have written to this memory; otherwise he would
        // react a frame late.
        now.attacked = memory && memory->AttackedRecently(AggressionMemory);
    }
    now.hasTrack = scan && scan->HasTrackToPlayer();
    now.heroInVehicle = now.hasTrack && HeroInVehicle();  // only an aggressive choice (which needs a track) reads it
    FleeAIModule* flee = fleeAIModule.Get();
    FightAIModule* fight = fightAIModule.Get();
    ShotAIModule* shooter = shotAIModule.Get();
    // Crew, police and taxi modules are reported as None, so Decide does not take them for a fight
    // that is over and replace them with walking.
    now.enabled = IsOn(flee)                     ? Module::Flee
                  : IsOn(fight)                  ? Module::Fight
                  : IsOn(shooter)                ? Module::Shot
                  : IsOn(freeWalkAIModule.Get()) ? Module::FreeWalk
                                                 : Module::None;
    now.streetVehicleOn = IsOn(streetVehicleAIModule.Get());
    const Decision choice = Decide(now);
    aggressive = choice.aggressive;
    if (scan && scan->TrackShootable() != choice.trackShootable) scan->SetTrackShootable(choice.trackShootable);
    // A policeman who has caught the wanted hero arrests him rather than fight or shoot, and an arrest
    // under way runs to its end whatever the choice.
    if (auto* police = Engine::ComponentAs<PoliceAIModule>(policeAIModule.Get())) {
        if (IsOn(police) && police->Arresting()) return;
        // When the police module is on but an arrest is no longer possible, control falls through
        // to the switch, where the fight or shot choice turns it off.
        if (choice.aggressive && police->ArrestPossible()) {
            if (!IsOn(police)) SwitchTo(police);
            return;
        }
    }
    switch (choice.switchTo) {
        case Module::Flee: SwitchTo(flee); return;
        case Module::Fight: SwitchTo(fight); return;
        case Module::Shot: SwitchTo(shooter); return;
        case Module::FreeWalk: SwitchTo(freeWalkAIModule.Get()); return;
        case Module::None: break;
    }
    // Calm is false when he keeps on fleeing, fighting or shooting without a switch, so crew work
    // cannot interrupt these.
    if (!choice.calm) return;
    if (rescuerAIModule.Get() && CrewStep(rescuerAIModule.Get())) return;
    if (policeAIModule.Get()) CrewStep(policeAIModule.Get());
}

void AITransitions::HearGunfire(float distance) {
    const float noise = HeroNoise::LastNoiseTime(GetWorld());
    if (noise <= lastNoiseHeard) return;
    // Stored before the distance test, so a shot fired too far away is used up and does not
    // frighten him later when he comes closer. The comparison above lets each noise through once.
    lastNoiseHeard = noise;
    if (distance < GunfireHearDistance)
        if (AggressionTracker* memory = aggressionTracker.Get()) memory->HearGunfire(noise);
}

// Earlier outcomes win: flee, then attack, then walk again after a fight, then calm. switchTo is
// set only when the wanted module is not already on, so a module in progress is not restarted.
AITransitions::Decision AITransitions::Decide(const Situation& s) {
    Decision d;
    const bool policeman = s.temperament == AITemperament::Policeman;
    const bool wantedByPolice = policeman && s.starCount > 0;
    // A policeman looks for a wanted hero without having been attacked. A Brave person who was
    // shot and has no gun does not look at all, since he will flee, and fleeing needs no track.
    d.scannerOn = wantedByPolice || (s.attacked && s.temperament != AITemperament::Fearful && (s.armed || !s.shot));
    const bool near = s.distance < ReactDistance;
    d.flee = near && ((s.attacked && s.temperament == AITemperament::Fearful) ||
                      (s.shot && !s.armed && s.temperament == AITemperament::Brave));
    d.aggressive = !d.flee && s.hasTrack && near &&
                   ((s.attacked && (s.temperament == AITemperament::Brave || policeman)) || wantedByPolice);
    // Asks the scanner for the additional sight result only when shooting is a possible choice by
    // distance.
    d.trackShootable = d.aggressive && s.distance <= ShootableRange;
    if (d.flee) {
        if (s.enabled != Module::Flee) d.switchTo = Module::Flee;
        return d;
    }
    if (d.aggressive) {
        // Shoot from afar, close to melee under MeleeStart, keep fighting up to MeleeKeep, and fight (not
        // shoot) a hero who sits in a vehicle.
        const bool shooting = s.enabled == Module::Shot, fighting = s.enabled == Module::Fight;
        // Between MeleeStart and MeleeKeep the current module stays: a shooter keeps shooting, a
        // fighter keeps fighting, and only someone doing neither gets a new choice, by whether he
        // is armed. The gap stops him from flipping between the two at one distance. A hero in a
        // vehicle always leads to Fight.
        if (s.armed && s.distance > MeleeKeep && !s.heroInVehicle && !shooting) d.switchTo = Module::Shot;
        else if ((s.heroInVehicle || s.distance < MeleeStart) && !fighting) d.switchTo = Module::Fight;
        else if (!shooting && !fighting) d.switchTo = s.armed ? Module::Shot : Module::Fight;
        return d;
    }
    // Flee is not listed, so a fleeing person is not sent back to walking here; he passes on to
    // calm with his module still on.
    if ((s.enabled == Module::Shot || s.enabled == Module::Fight) && !s.streetVehicleOn) {
        d.switchTo = Module::FreeWalk;
        return d;
    }
    d.calm = true;
    return d;
}

void AITransitions::OnRagdolled(bool ragdolled) {
    if (ragdolled) {
        SetOn(agent.Get(), false);
        // The street-vehicle module stays on through the fall, and OnStandUpDone uses it to tell
        // whether he should walk afterwards.
        DisableAllModules(false, true);
    } else if (NavmeshWalker* w = walker.Get()) {
        // The old walk is dropped when the body stops being limp, but the agent comes back only
        // after he has stood up.
        w->Stop();
    }
}

void AITransitions::OnStandUpDone() {
    SetOn(agent.Get(), true);
    if (!IsOn(streetVehicleAIModule.Get())) EnableFreeWalk();
}

void AITransitions::OnBeforeDrive() {
    SetOn(agent.Get(), false);
    // The taxi job is kept because it continues during the ride; OnAfterDrive has to find it still
    // on.
    DisableAllModules(true, false);
    SetOn(scanner.Get(), false);
}

void AITransitions::OnAfterDrive() {
    // Must come before DisableAllModules, which turns the stopper off and would hide that a job
    // was still running.
    if (auto* stopper = As<ITaxiStopperAIModule>(taxiStopperAIModule); stopper && IsOn(taxiStopperAIModule.Get()))
        stopper->FinishMissionFailed();
    SetOn(agent.Get(), true);
    DisableAllModules(true, true);
    EnableFreeWalk();
}

void AITransitions::OnKickOutDriver() {
    if (temperament != AITemperament::Policeman) return;
    // Only the hero is arrested: the driver just pulled out must have been him (his driver's last
    // vehicle is the one this policeman is getting into), not somebody sitting in the patrol car.
    Player::PlayerMonitor* hero = Monitor();
    // The vehicle he is getting into, with the car checked first; null when neither driver is
    // running, and then nobody is arrested.
    const Vehicles::VehicleComponents* car = carDriver.Get() && carDriver->Running()     ? carDriver->Vehicle()
                                             : bikeDriver.Get() && bikeDriver->Running() ? bikeDriver->Vehicle()
                                                                                         : nullptr;
    const bool heroPulledOut = hero && car &&
                               ((hero->carDriver.Get() && hero->carDriver->Vehicle() == car) ||
                                (hero->bikeDriver.Get() && hero->bikeDriver->Vehicle() == car));
    if (!heroPulledOut) return;
    if (Player::CrimeManager* crimes = crimeManager.Get()) crimes->SetBusted(true);
}

void AITransitions::OnLooseVehicle() { EnableFreeWalk(); }

// Works from the given rolls alone, so equal rolls give equal loot. Limits are inclusive: a box
// roll of 25 gives a heal box, 30 gives armour and 60 neither, so armour comes up in about 15 of
// 100 drops.
AITransitions::LootDrop AITransitions::ChooseLoot(const LootRolls& rolls) const {
    LootDrop drop;
    drop.gun = rolls.gun <= GunDropChance;
    drop.money = rolls.money <= killMoneyPercentage;
    if (drop.money) drop.amount = rolls.amount;
    drop.healBox = rolls.box <= HealBoxChance;
    drop.armor = !drop.healBox && rolls.box <= ArmorChance;
    return drop;
}

void AITransitions::OnDeath() {
    const ShotAIModule* shot = shotAIModule.Get();
    // An unarmed person drops nothing at all.
    if (!shot || shot->gunType == GunType::Unknown) return;
    DropLoot();
}

// Needs a shooting module, since the gun type is read through it; OnDeath checks that first.
void AITransitions::DropLoot() {
    Engine::Random& random = GetRandom();
    LootRolls rolls;
    // All four numbers are drawn whatever the outcome, so each drop takes the same number of draws
    // from the random source.
    rolls.gun = random.Range(0.0f, 100.0f);
    rolls.money = random.Range(0.0f, 100.0f);
    // Works with the two limits in either order. The + 1 makes the larger amount reachable, as the
    // upper bound is excluded: 5 and 10 become Range(5, 11), giving 5 to 10.
    rolls.amount = random.Range(std::min(minKillMoney, maxKillMoney), std::max(minKillMoney, maxKillMoney) + 1);
    rolls.box = random.Range(0.0f, 100.0f);
    const LootDrop drop = ChooseLoot(rolls);
    const Engine::Vec3 at = ComponentsRoot().GetTransform().Position();
    Engine::World& world = GetWorld();
    if (drop.gun)
        if (auto* factory = ServiceLocator::Get<Weapons::CollectableGunLoadFactory>(false))
            if (Engine::GameObject* pickup = factory->Create(shotAIModule->gunType))
                pickup->GetTransform().SetPosition(at - Engine::WorldRight() * LootSpacing);
    // Money, heal boxes and armour are pick-up templates of their own; a scene without them drops none.
    auto place = [&](const char* path, const Engine::Vec3& where) -> Engine::GameObject* {
        if (!world.Templates().Has(path)) return nullptr;
        return world.Instantiate(path, where, Engine::QuatIdentity());
    };
    if (drop.money)
        if (Engine::GameObject* money = place(MoneyPickupPath, at + Engine::WorldRight() * LootSpacing))
            money->SendMessage("SetMoney", Engine::MessageValue(drop.amount));
    if (drop.healBox) place(HealBoxPickupPath, at);
    else if (drop.armor) place(ArmorPickupPath, at);
}

}  // namespace App::AI
