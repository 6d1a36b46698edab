/*
 * Fills the street around the player with pooled characters, driven by two timers in OnFrame. The
 * check timer leads to Check, which compares the estimated head count with Limit, finds a free
 * point, takes a character from the pools, places him and sets him walking. The recount timer
 * replaces the estimate with a true count, since spawns raise humanCount but departures do not
 * lower it. TryFindPosition also serves other callers through its interface, so it makes sure of
 * the setup itself.
 */
#include "game/population/HumanSpawner.h"

#include "game/ai/AITransitions.h"
#include "game/ai/FreeWalkAIModule.h"
#include "game/core/Quality.h"
#include "game/core/Resetor.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/economy/TemplatesContainer.h"
#include "game/economy/VehicleTemplatesAsset.h"
#include "game/population/Collaborators.h"
#include "game/population/DestroySceneObject.h"
#include "game/population/EnemyPooler.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace App::Spawn {

using Pooling::EnemyPooler;
using Pooling::EnemyType;

// Quality 1 gives 40 m and 7 people. For an unknown level neither output is written, so the fields
// passed in keep their values.
bool HumanSpawner::TableFor(int quality, int& distance, int& count) {
    static constexpr int Distances[] = {25, 40, 50};
    static constexpr int Counts[] = {4, 7, 10};
    if (!Quality::IsKnownLevel(quality)) return false;
    distance = Distances[quality];
    count = Counts[quality];
    return true;
}

void HumanSpawner::OnCreate() { Initialize(); }

void HumanSpawner::Initialize() {
    // Both OnCreate and TryFindPosition come here, in either order; the flag lets the setup run
    // once.
    if (initialized) return;
    initialized = true;
    Player();
    enemyPooler = ServiceLocator::Get<EnemyPooler>(false);
    if (auto* container = ServiceLocator::Get<TemplatesContainer>(false))
        vehicleTemplates = container->VehicleTemplates();
    ApplyQuality();
}

void HumanSpawner::ApplyQuality() {
    const int level = Quality::Read();
    // The table is applied only when the level changes, so values set by hand in maxDistance or
    // maxHumanCount last until then. optimalNum starts at -1, which lets level 0 count as a change
    // the first time.
    if (level == optimalNum) return;
    optimalNum = level;
    TableFor(level, maxDistance, maxHumanCount);
}

void HumanSpawner::OnStart() {
    checkTimer.FakeDone(CheckInterval);  // the first check happens at once
    humanCountTimer.Run(HumanCountInterval);
}

// Searches by tag again only when the remembered player is gone or inactive; the result may be
// null.
Engine::GameObject* HumanSpawner::Player() {
    Engine::GameObject* p = playerTransform.Get();
    if (!p || !p->ActiveInHierarchy()) {
        p = GetWorld().FindWithTag(Tags::Player);
        playerTransform = p;
    }
    return p;
}

void HumanSpawner::BodyCleared(float deadFor) {
    ++bodiesCleared;
    longestDead = std::max(longestDead, deadFor);
}

// With 10 people at quality 2 and a population scale of 3 the limit is 30.
int HumanSpawner::Limit() const { return maxHumanCount * Quality::PopulationScale(); }

int HumanSpawner::CountPeople() const {
    int count = 0;
    for (Engine::GameObject* o : GetWorld().FindGameObjectsWithTag(Tags::Enemy)) {
        if (!o->Parent()) {
            ++count;
            continue;
        }
        // Someone with a parent counts only if the topmost object is a two-wheeler; a person
        // seated in another kind of vehicle is left out.
        const Engine::GameObject& root = o->Root();
        if (root.CompareTag(Tags::Bicycle) || root.CompareTag(Tags::Gyroboard)) ++count;
    }
    return count;
}

void HumanSpawner::OnFrame() {
    if (checkTimer.Done()) {
        // Restarted before the checks run, so the next round is timed from this frame whether or
        // not anybody is spawned.
        checkTimer.Run(CheckInterval);
        // A stress run (population scale N) fills N times the crowd at N times the rate.
        for (int i = 0; i < Quality::PopulationScale(); ++i) Check();
    }
    if (humanCountTimer.Done()) {
        humanCountTimer.Run(HumanCountInterval);
        // Overwrites the estimate. People who left since the last recount free their places only
        // here, so the street may refill up to 2.3 s late but the estimate does not run low
        // because of them.
        humanCount = CountPeople();
        maxPeopleSeen = std::max(maxPeopleSeen, humanCount);
    }
}

// The area per person shrinks with the square of the radius, so a scale of 4 halves it: 10 /
// sqrt(4) = 5 m, a quarter of the area for four times the people.
float HumanSpawner::FreeRadiusNow() { return FreeRadius / std::sqrt(static_cast<float>(Quality::PopulationScale())); }

void HumanSpawner::Check() {
    ApplyQuality();
    if (humanCount >= Limit()) return;
    Engine::Vec3 at(0.0f);
    // The point is found before a character is taken, so a failed search leaves the pools
    // untouched. The arguments ask for walkable areas, no extra distance, the minimal distance
    // kept and the collision test made.
    if (!TryFindPosition(at, nullptr, Engine::NavAreaBit(Engine::NavAreaWalkable), 0.0f, true, false)) return;
    EnemyPooler* pooler = enemyPooler.Get();
    // The pools may not have been there when Initialize looked, so a missing one is looked up
    // again at each check.
    if (!pooler) pooler = ServiceLocator::Get<EnemyPooler>(false);  // the pools of this scene
    enemyPooler = pooler;
    if (!pooler) {
        NoteMissingOnce("The character pools", "nobody is spawned in the street");
        return;
    }
    Engine::Random& random = GetRandom();
    const bool police = random.Range(0.0f, 100.0f) < PoliceShare;
    Resetor* resetor = pooler->Pop(police ? EnemyType::Police : EnemyType::Civil);
    // An empty pool ends the check: a failed police draw is not replaced by a civilian, which
    // would shift the share.
    if (!resetor) return;
    Engine::GameObject& person = resetor->Owner();
    person.GetTransform().SetPositionAndRotation(at, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A reused character may still carry speed from his last life and would slide away from the
    // new place. Kinematic bodies are left alone.
    if (auto* body = person.GetComponent<Engine::Rigidbody>(); body && !body->IsKinematic()) {
        body->SetVelocity(Engine::Vec3(0.0f));
        body->SetAngularVelocity(Engine::Vec3(0.0f));
    }
    // Taken before the increment, so it records the count the spawn was decided on: with a limit
    // of 10 the largest possible value is 9.
    maxCountAtSpawn = std::max(maxCountAtSpawn, humanCount);
    ++humanCount;
    ++spawnedPeople;
    if (Engine::GameObject* player = Player())
        closestSpawn = std::min(closestSpawn, glm::length(at - player->GetTransform().Position()));
    if (police) ++spawnedPolice;
    if (auto* destroy = person.GetComponent<DestroySceneObject>())
        destroy->spawnedFrame = static_cast<int64_t>(GetTime().FrameCount());
    // 0..24 a bicycle, 25..49 a gyroboard, 50..99 on foot.
    const int ride = random.Range(0, 100);
    // The roll is tested first, so Ride is tried for about half the spawns; when it returns false
    // the person falls through to Walk.
    if (ride < 50 && Ride(person, at)) {
        ++spawnedRiders;
        return;
    }
    Walk(person);
}

// Expects the person to be at his final place already, since the agent is switched on here. The
// agent is enabled even when the free-walk module is missing.
void HumanSpawner::Walk(Engine::GameObject& person) {
    auto* transitions = person.GetComponentInChildren<AI::AITransitions>(true);
    if (auto* freeWalk = transitions ? transitions->freeWalkAIModule.Get() : nullptr) freeWalk->SetEnabled(true);
    else NoteMissingOnce("A spawned person's free-walk module", "he stands where he is placed");
    if (auto* agent = person.GetComponent<Engine::NavMeshAgent>()) agent->SetEnabled(true);
}

// False means the person was not mounted and the caller must make him walk.
bool HumanSpawner::Ride(Engine::GameObject& person, const Engine::Vec3& at) {
    (void)person;
    (void)at;
    // Riding needs the two-wheelers' street modes and the riders' street-vehicle module, which no
    // vehicle and no person carries yet: everybody walks meanwhile.
    NoteMissingOnce("Riding a bicycle or gyroboard", "spawned people walk");
    return false;
}

bool HumanSpawner::TryFindPosition(Engine::Vec3& position, const Engine::Vec3* origin, uint32_t layerMask,
                                   float maxDistanceExtra, bool useMinimalDistance, bool skipCollisionTest) {
    (void)origin;  // the search is always centred on the player
    Initialize();
    position = Engine::Vec3(0.0f);
    Engine::GameObject* player = Player();
    auto* navigation = GetWorld().GetSystem<Engine::NavigationWorld>();
    // `position` has been zeroed by now, so a failed search never leaves an old point in it.
    if (!player || !navigation) return false;
    auto* physics = GetWorld().GetSystem<Engine::PhysicsWorld>();
    const Engine::Vec3 centre = player->GetTransform().Position();
    // At quality 1 with 10 m extra, d is 50 m and points nearer than 0.7 x 50 = 35 m are turned
    // down when the minimal distance is asked for.
    const float d = static_cast<float>(maxDistance) + maxDistanceExtra;
    Engine::Random& random = GetRandom();
    for (int attempt = 0; attempt < MaxSamplingCount; ++attempt) {
        const Engine::Vec3 probe = centre + d * random.InsideUnitSphere();
        // The random probe may hang in the air or lie underground; the sample moves it to the
        // navigation mesh, and the distance test below therefore uses the hit, not the probe.
        const Engine::NavMeshHit hit = navigation->SamplePosition(probe, d, layerMask);
        if (!hit.hit) continue;
        if (useMinimalDistance && glm::length(hit.position - centre) < MinimalDistanceFactor * d) continue;
        // Comes after the cheap distance test so that rejected points cost no overlap query.
        // Without a physics world the point is accepted untested.
        if (!skipCollisionTest && physics) {
            // `overlaps` is a member so that its storage can be reused between attempts and
            // searches.
            physics->OverlapSphere(hit.position, FreeRadiusNow(), overlaps);
            bool taken = false;
            for (Engine::Collider* c : overlaps) {
                Engine::GameObject& o = c->Owner();
                Engine::GameObject& root = o.Root();
                // The collider may sit on an untagged child, so the root's tag is tested as well
                // as its own.
                if (o.CompareTag(Tags::Enemy) || o.CompareTag(Tags::Vehicle) || root.CompareTag(Tags::Enemy) ||
                    root.CompareTag(Tags::Vehicle)) {
                    taken = true;
                    break;
                }
            }
            if (taken) continue;
        }
        position = hit.position;
        return true;
    }
    // Running out of attempts is normal in a crowded place; the spawner tries again at its next
    // check.
    return false;
}

}  // namespace App::Spawn
