/*
 * Collects the objects worth dumping and writes their entries to the sink. Install adds the system
 * and registers a contributor that forwards to Write; from then on the instantiation hook gathers
 * spawned ids, and SceneLoaded starts that list afresh. Write merges the tagged objects with the
 * spawned ones, sorts them and gives each a unique path.
 */
#include "game/core/ObjectsStateDump.h"

#include "game/core/Health.h"
#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/MotionSampler.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"

#include <algorithm>
#include <map>
#include <string>

namespace App {

namespace {
// A function-local static is built on first use, so writers can register from another file's
// static initialisation too. The map also runs them in key order.
std::map<std::string, ObjectsStateDump::FieldWriter>& FieldWriters() {
    static std::map<std::string, ObjectsStateDump::FieldWriter> writers;
    return writers;
}
}  // namespace

void ObjectsStateDump::AddFieldWriter(const std::string& key, FieldWriter write) {
    FieldWriters()[key] = std::move(write);
}

ObjectsStateDump::ObjectsStateDump(Engine::World& w) : world(&w) {
    // Objects instantiated under a parent are skipped as well; only root objects count as spawned.
    instantiated = w.Instantiated.Connect([this](Engine::GameObject& o) {
        // Objects built while a scene loads belong to the scene; only later ones count as spawned.
        if (!loaded || o.Parent()) return;
        spawned.push_back(o.Id());
        Engine::MotionSampler::Of(*world).Watch(o);
    });
}

ObjectsStateDump& ObjectsStateDump::Install(Engine::World& w) {
    // Returning early keeps a second call on the same world from registering the contributor
    // again.
    if (auto* existing = w.GetSystem<ObjectsStateDump>()) return *existing;
    ObjectsStateDump& dump = w.GetOrAddSystem<ObjectsStateDump>(w);
    // One contributor for every world: it finds the system of the world it is asked about.
    Engine::RegisterStateDump("objects", [](Engine::World& world, Engine::StateDumpSink& out) {
        if (auto* d = world.GetSystem<ObjectsStateDump>()) d->Write(out);
    });
    return dump;
}

bool ObjectsStateDump::IsCharacterOrVehicle(const Engine::GameObject& o) {
    return o.CompareTag(Tags::Enemy) || o.CompareTag(Tags::Vehicle) || o.CompareTag(Tags::Bicycle) ||
           o.CompareTag(Tags::Gyroboard);
}

void ObjectsStateDump::SceneLoaded(Engine::Scene&) {
    loaded = true;
    spawned.clear();
    Engine::MotionSampler& sampler = Engine::MotionSampler::Of(*world);
    // Pooled characters wait inactive; they are watched now so that their first frame in play counts.
    world->ForEachObject(true, [&](Engine::GameObject& o) {
        if (IsCharacterOrVehicle(o)) sampler.Watch(o);
        // The hero needs his own test, as IsCharacterOrVehicle does not cover his tag.
        if (o.CompareTag(Tags::Player)) sampler.Watch(o);
        return true;
    });
}

void ObjectsStateDump::Write(Engine::StateDumpSink& out) const {
    std::vector<Engine::GameObject*> listed;
    world->ForEachObject(false, [&](Engine::GameObject& o) {
        if (IsCharacterOrVehicle(o) && !o.CompareTag(Tags::Player)) listed.push_back(&o);
        return true;
    });
    for (Engine::ObjectId id : spawned) {
        // Ids are kept instead of pointers because a spawned object may have been destroyed before
        // the dump.
        auto* o = dynamic_cast<Engine::GameObject*>(Engine::Object::Resolve(id));
        // A spawned enemy was already found by its tag in the walk above; the search keeps it from
        // being listed twice.
        if (o && o->ActiveInHierarchy() && std::find(listed.begin(), listed.end(), o) == listed.end())
            listed.push_back(o);
    }
    // Sorting by serial makes the "#n" suffixes follow creation order, whichever list an object
    // came from.
    std::sort(listed.begin(), listed.end(),
              [](const Engine::GameObject* a, const Engine::GameObject* b) { return a->Serial() < b->Serial(); });
    const Engine::MotionSampler& sampler = Engine::MotionSampler::Of(*world);
    std::map<std::string, int> seen;
    for (Engine::GameObject* o : listed) {
        std::string name = o->Name();
        std::replace(name.begin(), name.end(), '/', '_');
        if (name.empty()) name = "_";
        // Counted after the '/' replacement, so "A/B" and then "A_B" become "A_B" and "A_B#2".
        // Inactive objects are not counted, so a suffix can shift between dumps.
        const int n = ++seen[name];
        if (n > 1) name += "#" + std::to_string(n);
        const std::string base = "objects/" + name + "/";
        out.Set(base + "template", o->TemplatePath());
        out.Set(base + "position", o->GetTransform().Position());
        out.Set(base + "velocity", sampler.Velocity(*o));
        if (auto* health = o->GetComponent<Util::Health>()) out.Set(base + "health", health->GetCurrentHealthNumeric());
        for (const auto& [key, write] : FieldWriters()) write(*o, base, out);
    }
}

}  // namespace App
