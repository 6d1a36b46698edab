/*
 * Decides each frame whether a character or vehicle stays in play, from its distance to the player
 * and, for characters, the time since death. OnCreate caches what the frame test needs, and
 * OnEnable works out a character's distance again for each stay in play. OnFrame keeps the death
 * timer and the measured distance up to date; both reasons for clearing end in LeavePlay.
 * LeavePlay reads the same timer to tell a cleared body from a living character left behind, so
 * the timer must not be stopped before that call.
 */
#include "game/population/DestroySceneObject.h"

#include "game/ai/ITaxiStopperAIModule.h"
#include "game/core/Health.h"
#include "game/core/IQuestCounters.h"
#include "game/core/Quality.h"
#include "game/core/Resetor.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/population/Collaborators.h"
#include "game/population/EnemyPooler.h"
#include "game/population/HumanSpawner.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <glm/geometric.hpp>

#include <array>
#include <string_view>

using App::ServiceLocator;
using App::Spawn::Pooling::EnemyPooler;

namespace {

// Name beginnings of the templates whose deaths the quest counters count.
constexpr std::array<std::string_view, 3> GangsterNames = {"RebelAICharacter", "TallowGangster", "TallowPrisoner"};
constexpr std::array<std::string_view, 4> CopNames = {"StreetCopAI", "streetcop_inspector", "Policeman_AI",
                                                      "TallowCop"};

// Compares beginnings, so a name with something added after the template name still matches:
// "TallowCop (2)" begins with "TallowCop". A name shorter than the prefix gives a shorter substr
// and simply fails to match.
template <size_t N>
bool BeginsWithAny(std::string_view name, const std::array<std::string_view, N>& prefixes) {
    for (std::string_view p : prefixes)
        if (name.substr(0, p.size()) == p) return true;
    return false;
}

// The pooled character behind a seated person: the Resetor at its root.
App::Spawn::Resetor* ResetorOf(Engine::GameObject* person) {
    return person ? person->GetComponent<App::Spawn::Resetor>() : nullptr;
}

}  // namespace

// Linear in the level: quality 2 gives 60 + 30 x 2 = 120 m. An unknown level leaves `distance`
// untouched, so callers may pass a field that already holds a default.
bool DestroySceneObject::VehicleDistanceFor(int quality, float& distance) {
    if (!App::Quality::IsKnownLevel(quality)) return false;
    distance = 60.0f + 30.0f * static_cast<float>(quality);
    return true;
}

bool DestroySceneObject::CharacterBaseFor(int quality, float& base) {
    static constexpr float Bases[] = {70.0f, 92.0f, 141.0f};
    // Must come before the indexing: the table has entries for levels 0 to 2 only.
    if (!App::Quality::IsKnownLevel(quality)) return false;
    base = Bases[quality];
    return true;
}

void DestroySceneObject::OnCreate() {
    optimalNum = App::Quality::Read();
    // An object flagged both human and vehicle takes the vehicle branch, here as in OnFrame and
    // LeavePlay.
    if (human && !vehicle) {
        health = GetComponent<App::Util::Health>();
        // The lookup yields the interface, while the handle stores a Component, so the pointer is
        // cast across to the component side of the same object.
        if (auto* taxi = Owner().GetComponentInChildren<App::AI::ITaxiStopperAIModule>(true))
            taxiStopperAIModule = dynamic_cast<Engine::Component*>(taxi);
        resetor = GetComponent<App::Spawn::Resetor>();
    } else {
        VehicleDistanceFor(optimalNum, maxDistance);
    }
    clearDistance = maxDistance;
    Player();
}

void DestroySceneObject::OnEnable() {
    if (!human) return;
    optimalNum = App::Quality::Read();
    // The parent is read at the moment of enabling: at quality 1 a character without one gets 0.7
    // x 92 = 64.4 m, one with a parent the full 92 m. For an unknown level the factor is not
    // applied and maxDistance stays as it was.
    coof = Owner().Parent() ? 1.0f : 0.7f;
    float base = 0.0f;
    if (CharacterBaseFor(optimalNum, base)) maxDistance = coof * base;
    clearDistance = maxDistance;
}

void DestroySceneObject::OnDisable() { coof = 1.0f; }

// Keeps the found player until he is gone or inactive, then searches by tag again, which follows a
// change of hero. May return null, so callers must test the result.
Engine::GameObject* DestroySceneObject::Player() {
    Engine::GameObject* p = playerTransform.Get();
    if (!p || !p->ActiveInHierarchy()) {
        p = GetWorld().FindWithTag(App::Tags::Player);
        playerTransform = p;
    }
    return p;
}

// Relies on OnFrame to call it once per death, as the death timer starts. Names in neither list
// return before the service lookup, so the missing-counters note appears only for a death that
// would have counted.
void DestroySceneObject::CountDeath() {
    const std::string_view name = Owner().Name();
    const bool gangster = BeginsWithAny(name, GangsterNames);
    const bool cop = !gangster && BeginsWithAny(name, CopNames);
    if (!gangster && !cop) return;
    auto* quests = ServiceLocator::Get<App::IQuestCounters>(false);
    if (!quests) {
        App::Spawn::NoteMissingOnce("The quest counters", "deaths of gangsters and policemen are not counted");
        return;
    }
    if (gangster) quests->pridateGang();
    else quests->pridateCop();
}

void DestroySceneObject::OnFrame() {
    const bool character = human && !vehicle;
    // This return also skips the death test, so a character who dies seated is counted and timed
    // only once he has no parent.
    if (character && Owner().Parent()) return;  // seated: the vehicle clears it
    if (character) {
        if (App::Util::Health* h = health.Get()) {
            // The Running() test keeps a body from being counted again, and its 45 s from
            // restarting, on each frame it lies there.
            if (h->Dead() && !deathTimer.Running()) {
                CountDeath();
                deathTimer.Run(DeathClearTime);
            } else if (!h->Dead() && deathTimer.Running()) {
                deathTimer.Stop();  // revived by a rescuer
            }
        }
    }
    // Without a player the last distance stands. It starts at 0, so nothing is cleared by distance
    // before the first measurement.
    if (Engine::GameObject* p = Player())
        playerDistance = glm::length(p->GetTransform().Position() - GetTransform().Position());
    const Engine::Component* taxi = taxiStopperAIModule.Get();
    const bool waitingCustomer = taxi && taxi->IsActiveAndEnabled();
    // The customer exception covers distance only; a dead customer still leaves when the timer is
    // done.
    if (deathTimer.Done() || (playerDistance > clearDistance && !waitingCustomer)) LeavePlay();
}

void DestroySceneObject::LeavePlay() {
    auto* pooler = ServiceLocator::Get<EnemyPooler>(false);
    if (human && !vehicle) {
        // Runs before the Stop() below because both the test and startedAt describe the death
        // being cleared. A character cleared by distance is not reported as a body.
        if (deathTimer.Done())
            if (auto* spawner = ServiceLocator::Get<App::Spawn::HumanSpawner>(false))
                spawner->BodyCleared(GetTime().GameTime() - deathTimer.startedAt);
        // The object is reused from the pool, so a timer left running would carry this death into
        // the next life.
        deathTimer.Stop();
        if (!pooler) {
            App::Spawn::NoteMissingOnce("The character pools", "characters out of reach are destroyed instead");
            GetWorld().Destroy(&Owner());
            return;
        }
        pooler->Push(resetor.Get() ? resetor.Get() : GetComponent<App::Spawn::Resetor>());
        return;
    }
    if (auto* components = GetComponent<App::Vehicles::VehicleComponents>()) {
        for (Engine::GameObject* person : {components->driver.Get(), components->passenger.Get()}) {
            App::Spawn::Resetor* r = ResetorOf(person);
            // An empty seat gives a null Resetor and is skipped here, before `person` is
            // dereferenced.
            if (!r || person->CompareTag(App::Tags::Player)) continue;  // the hero is nobody's to pool
            if (pooler) pooler->Push(r);
            else GetWorld().Destroy(person);
        }
        // Both seats are emptied before the vehicle is destroyed, so it no longer refers to people
        // who are back in a pool.
        components->driver.Reset();
        components->passenger.Reset();
    }
    GetWorld().Destroy(&Owner());
}
