#pragma once
// The "objects/<name>/{template,position,velocity,health}" entries of the state dump (and those that
// areas above add with AddFieldWriter, such as a character's "ragdoll"): every active
// character (tagged "Enemy"), every active vehicle (tagged "Vehicle", "Bicycle" or "Gyroboard") and every
// active object instantiated after the scene loaded. Names repeat in a city, so the second object of a
// name is written as "<name>#2", the third "<name>#3", in creation order; a '/' in a name becomes '_'.
// Velocities are what the objects really did over the last frame (Engine::MotionSampler): the objects
// are watched from the scene load or from their instantiation on.
// Cost: one position read per watched object per frame; the dump walks the scene's objects once.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class StateDumpSink;
class World;
}  // namespace Engine

namespace App {

class ObjectsStateDump final : public Engine::WorldSystem {
public:
    static constexpr Engine::SystemOrder Order = Engine::SystemOrder::Diagnostics;
    explicit ObjectsStateDump(Engine::World& world);
    // Adds the system to the world (once) and the dump entries to the state dump.
    static ObjectsStateDump& Install(Engine::World& world);

    void SceneLoaded(Engine::Scene& scene) override;
    void Write(Engine::StateDumpSink& out) const;

    // Characters and vehicles by tag; the hero is dumped under "hero/" instead.
    static bool IsCharacterOrVehicle(const Engine::GameObject& object);

    // More entries per object from the areas above this one: `write` adds its entries under `base`
    // ("objects/<name>/"). Registered once per key (again replaces); main thread.
    using FieldWriter =
        std::function<void(const Engine::GameObject& object, const std::string& base, Engine::StateDumpSink& out)>;
    static void AddFieldWriter(const std::string& key, FieldWriter write);

private:
    Engine::World* world;
    Engine::Connection instantiated;
    std::vector<Engine::ObjectId> spawned;  // instantiated after the last scene load, in order
    bool loaded = false;
};

}  // namespace App
