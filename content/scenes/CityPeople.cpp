/*
 * Stocks the scene's character pools with template instances and later draws people from them to
 * walk the city's pavements. PlacePeople asks PavementPoints for random spots around a centre and
 * pops one person for each, while PlacePerson searches the pools for one template and uses a given
 * point; both finish in StartWalking. The pools have to be filled before either can place anyone,
 * and random choices made here come from the world's own generator. Two console commands expose
 * the two ways of placing.
 */
#include "content/scenes/CityPeople.h"

#include "content/characters/PersonTemplates.h"
#include "content/city/CityGenerator.h"
#include "content/city/CityLayout.h"

#include "game/ai/AITransitions.h"
#include "game/ai/FreeWalkAIModule.h"
#include "game/core/Resetor.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/population/EnemyPooler.h"
#include "game/population/HumanPooler.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Content::Scenes {

namespace {

using App::Spawn::Pooling::EnemyType;

constexpr float SnapDistance = 2.0f;  // m from a pavement point to the mesh
// Bounds the search, so a crowded or tiny area yields fewer points instead of looping forever.
constexpr int AttemptsPerPerson = 64;

// The pavements' quads whose centre lies within `radius` of `around`.
std::vector<const City::Surface*> PavementsNear(const Engine::Vec3& around, float radius) {
    std::vector<const City::Surface*> out;
    for (const City::Surface& s : City::DefaultCity().surfaces) {
        if (s.kind != City::SurfaceKind::Pavement) continue;
        // Only the centre counts, measured in plan: a long quad whose near end is inside the
        // radius is left out if its centre is not, and an accepted one may stick out beyond the
        // radius. PavementPoints therefore tests each point again.
        const Engine::Vec3 c = (s.corners[0] + s.corners[1] + s.corners[2] + s.corners[3]) * 0.25f;
        const Engine::Vec3 d(c.x - around.x, 0.0f, c.z - around.z);
        if (glm::length(d) <= radius) out.push_back(&s);
    }
    return out;
}

// Blends the four corners, which must run in order around the quad: u moves along the edges 0-1
// and 3-2, v from the first to the second. With u = v = 0.5 the result is the mean of the corners.
// The spread is even on a parallelogram; on a tapering quad points gather towards the narrow end.
Engine::Vec3 PointIn(const City::Surface& s, Engine::Random& random) {
    const float u = random.Value(), v = random.Value();
    const Engine::Vec3 a = s.corners[0] + (s.corners[1] - s.corners[0]) * u;
    const Engine::Vec3 b = s.corners[3] + (s.corners[2] - s.corners[3]) * u;
    return a + (b - a) * v;
}

// May return null, which callers have to check.
App::Spawn::Pooling::EnemyPooler* Pools() { return App::ServiceLocator::Get<App::Spawn::Pooling::EnemyPooler>(false); }

// Moves `point` onto the walkable area in place; on false it is left unchanged.
bool SnapToMesh(Engine::World& world, Engine::Vec3& point) {
    const auto* nav = world.GetSystem<Engine::NavigationWorld>();
    if (!nav) return true;  // a world without a mesh takes the point as it is
    const Engine::NavMeshHit hit = nav->SamplePosition(point, SnapDistance, 1u << City::AreaWalkable);
    if (!hit.hit) return false;
    point = hit.position;
    return true;
}

// The instances become children of the pool object. Numbering starts at 1 on each call, so filling
// the same pool twice repeats the names.
void AddPooled(Engine::Scene& scene, const char* poolName, const char* templatePath, const char* name, int count) {
    Engine::World& world = scene.GetWorld();
    Engine::GameObject* pool = world.FindByName(poolName);
    if (!pool) {
        Engine::Log::Error("No '{}' in scene '{}'; its people are not made.", poolName, scene.Name());
        return;
    }
    for (int i = 0; i < count; ++i)
        if (Engine::GameObject* person = world.Instantiate(templatePath, pool))
            person->SetName(fmt::format("{} {}", name, i + 1));
}

}  // namespace

// Civilians and gangsters share one pool, which is why PlacePerson has to sort through what it
// draws. Each call adds people on top of those already there.
void FillCharacterPools(Engine::Scene& scene, const CityPopulationDef& def) {
    AddPooled(scene, "CivilPooler", Characters::CivilianTemplatePath, "Civilian", def.civilians);
    AddPooled(scene, "CivilPooler", Characters::GangsterTemplatePath, "Gangster", def.gangsters);
    AddPooled(scene, "PolicePooler", Characters::PolicemanTemplatePath, "Policeman", def.policemen);
    AddPooled(scene, "RescuerPooler", Characters::RescuerTemplatePath, "Rescuer", def.rescuers);
}

// The person is moved, and the agent warped to the same spot, before the walk module is enabled,
// so walking begins from the new place. Someone without an agent or AI is still moved. `yaw` is in
// degrees.
void StartWalking(Engine::GameObject& root, const Engine::Vec3& at, float yaw) {
    root.GetTransform().SetPositionAndRotation(at, Engine::EulerToQuat({0.0f, yaw, 0.0f}));
    if (auto* agent = root.GetComponent<Engine::NavMeshAgent>()) agent->Warp(at);
    if (auto* t = root.GetComponentInChildren<App::AI::AITransitions>(true))
        if (App::AI::FreeWalkAIModule* walk = t->freeWalkAIModule.Get()) walk->SetEnabled(true);
}

// Returns at most `count` points, each between minDistance and radius from `around` in plan and at
// least `spacing` from the others. Only points of this call are compared; people already standing
// there are not considered.
std::vector<Engine::Vec3> PavementPoints(Engine::World& world, int count, const Engine::Vec3& around, float radius,
                                         float minDistance, float spacing) {
    const std::vector<const City::Surface*> pavements = PavementsNear(around, radius);
    // A quad is drawn by its area, so that a long pavement gets as many people per metre as a short one.
    std::vector<float> cumulative;
    float total = 0.0f;
    for (const City::Surface* s : pavements) {
        const Engine::Vec3 d1 = s->corners[2] - s->corners[0], d2 = s->corners[3] - s->corners[1];
        // Half the cross product of the diagonals, in plan. A 10 by 2 m rectangle has diagonals
        // (10, 2) and (-10, 2), giving 0.5 * |20 + 20| = 20 square metres.
        total += 0.5f * std::abs(d1.x * d2.z - d1.z * d2.x);
        cumulative.push_back(total);
    }
    Engine::Random& random = world.GetRandom();
    std::vector<Engine::Vec3> taken;
    // A total of zero means no usable pavement; stopping here also keeps the empty list from being
    // indexed below.
    for (int n = 0; n < count && total > 0.0f; ++n) {
        for (int attempt = 0; attempt < AttemptsPerPerson; ++attempt) {
            const float pick = random.Range(0.0f, total);
            // Finds the first running total above the pick. Areas 20, 5 and 15 give totals 20, 25
            // and 40, so a pick of 22 lands on the second quad.
            const size_t quad =
                static_cast<size_t>(std::upper_bound(cumulative.begin(), cumulative.end(), pick) - cumulative.begin());
            // A pick equal to the total has no greater entry, so the index is held to the last
            // quad.
            Engine::Vec3 at = PointIn(*pavements[std::min(quad, pavements.size() - 1)], random);
            if (!SnapToMesh(world, at)) continue;
            // Measured after snapping, since the snap can shift the point across either limit.
            const float fromHero = glm::length(Engine::Vec3(at.x - around.x, 0.0f, at.z - around.z));
            if (fromHero < minDistance || fromHero > radius) continue;
            bool free = true;
            for (const Engine::Vec3& other : taken)
                if (glm::length(other - at) < spacing) free = false;
            if (!free) continue;
            taken.push_back(at);
            break;
        }
    }
    return taken;
}

// Returns how many were really placed, which falls short of `count` when points or pooled people
// run out. The points are found first, so nobody is popped without a place to stand.
int PlacePeople(Engine::World& world, EnemyType type, int count, const Engine::Vec3& around, float radius,
                float minDistance) {
    App::Spawn::Pooling::EnemyPooler* pools = Pools();
    if (!pools) return 0;
    int placed = 0;
    for (const Engine::Vec3& at : PavementPoints(world, count, around, radius, minDistance)) {
        App::Spawn::Resetor* person = pools->Pop(type);
        if (!person) break;
        StartWalking(person->Owner(), at, world.GetRandom().Range(0.0f, 360.0f));
        ++placed;
    }
    return placed;
}

Engine::GameObject* PlacePerson(Engine::World& world, std::string_view templatePath, const Engine::Vec3& at) {
    App::Spawn::Pooling::EnemyPooler* pools = Pools();
    if (!pools) return nullptr;
    // Any other path, gangsters included, is looked for among the civilians.
    const EnemyType type = templatePath == Characters::PolicemanTemplatePath ? EnemyType::Police
                           : templatePath == Characters::RescuerTemplatePath ? EnemyType::Rescuer
                                                                             : EnemyType::Civil;
    // The pools hand out people at random: draw until one of the template comes out, then give the
    // others back.
    std::vector<App::Spawn::Resetor*> others;
    App::Spawn::Resetor* chosen = nullptr;
    // Rejected people are held back until the loop ends; pushed back at once, they could be drawn
    // again without end. A template that is absent empties the pool for the moment.
    while (App::Spawn::Resetor* person = pools->Pop(type)) {
        if (person->Owner().TemplatePath() == templatePath) {
            chosen = person;
            break;
        }
        others.push_back(person);
    }
    // Comes before the null check, so a failed search returns everyone too.
    for (App::Spawn::Resetor* other : others) pools->Push(other);
    if (!chosen) return nullptr;
    Engine::Vec3 point = at;
    // The result is ignored on purpose of the given point: with no mesh within 2 m the person
    // stands exactly at `at`, where PavementPoints would drop the spot.
    SnapToMesh(world, point);
    StartWalking(chosen->Owner(), point, world.GetRandom().Range(0.0f, 360.0f));
    return &chosen->Owner();
}

void RegisterPeopleCommands() {
    Engine::Console::Register(
        {"people spawn", "N [civil|police|rescuer]",
         "takes N people from the pools and stands them on the pavements around the hero, walking",
         [](Engine::ConsoleCall& c) {
             int count = 0;
             if (!c.Int(0, "N", count)) return false;
             if (count < 0) return c.Fail("N must be 0 or more");
             EnemyType type = EnemyType::Civil;
             if (c.Has(1)) {
                 const std::string& kind = c.Arg(1);
                 if (kind == "police") type = EnemyType::Police;
                 else if (kind == "rescuer") type = EnemyType::Rescuer;
                 else if (kind != "civil")
                     return c.Fail(fmt::format("unknown kind '{}'; one of civil, police, rescuer", kind));
             }
             if (!Pools()) return c.Fail("there is no EnemyPooler in this scene");
             Engine::GameObject* hero = App::ServiceLocator::GetSceneObject(App::Tags::Player, false);
             // Without a hero the people gather around the world origin.
             const Engine::Vec3 around = hero ? hero->GetTransform().Position() : Engine::Vec3(0.0f);
             // Radius and hero distance are the struct's defaults, not values the scene may have
             // filled its pools with.
             const CityPopulationDef def;
             const int placed = PlacePeople(c.world, type, count, around, def.placeRadius, def.minHeroDistance);
             c.Print(fmt::format("{} placed", placed));
             return true;
         }});
    Engine::Console::Register(
        {"people place", "KIND X Y Z [NAME]",
         "one Civilian, Gangster, Policeman or Rescuer from the pools at a point (m), walking; optional new name",
         [](Engine::ConsoleCall& c) {
             // The kind is matched exactly, capitals included: "Gangster" becomes
             // "Characters/Gangster", while "gangster" is refused.
             const std::string path = "Characters/" + c.Arg(0);
             if (path != Characters::CivilianTemplatePath && path != Characters::GangsterTemplatePath &&
                 path != Characters::PolicemanTemplatePath && path != Characters::RescuerTemplatePath)
                 return c.Fail(
                     fmt::format("unknown kind '{}'; one of Civilian, Gangster, Policeman, Rescuer", c.Arg(0)));
             Engine::Vec3 at(0.0f);
             if (!c.Float(1, "X", at.x) || !c.Float(2, "Y", at.y) || !c.Float(3, "Z", at.z)) return false;
             if (!Pools()) return c.Fail("there is no EnemyPooler in this scene");
             Engine::GameObject* person = PlacePerson(c.world, path, at);
             if (!person) return c.Fail(fmt::format("no {} left in the pools", c.Arg(0)));
             if (c.Has(4)) person->SetName(c.Arg(4));
             c.Print(person->Name());
             return true;
         }});
}

}  // namespace Content::Scenes
