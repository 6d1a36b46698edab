/*
 * Finds scene components by type and remembers each answer in one process-wide registry. A request
 * first checks that the registry still belongs to the current world and rebuilds it if not, then
 * looks up the type and searches the world only when the type has no entry. The tag searches
 * bypass the registry and ask the current world each time.
 */
#include "game/core/ServiceLocator.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "game/core/PlayerModel.h"
#include "game/core/Tags.h"

#include <typeindex>
#include <unordered_map>

namespace App {
namespace {

struct Registry {
    Engine::Handle<Engine::GameObject> helperObject;
    const Engine::World* world = nullptr;
    // An entry with an unset handle is a cached "not found".
    std::unordered_map<std::type_index, Engine::Handle<Engine::Component>> services;
    std::shared_ptr<Player::PlayerModel> playerModel;
};

Registry& Reg() {
    static Registry r;
    return r;
}

// The world pointer alone is not enough, since a new world could reuse an old one's address; the
// marker object must also be alive and belong to that world. With no current world this is false,
// so every request then runs Init again.
bool CacheValid() {
    Registry& r = Reg();
    Engine::World* w = Engine::World::Current();
    Engine::GameObject* helper = r.helperObject.Get();
    return w && helper && r.world == w && &helper->GetWorld() == w;
}

}  // namespace

void ServiceLocator::EnsureInitialized() {
    if (!CacheValid()) Init();
}

void ServiceLocator::Init() {
    Registry& r = Reg();
    r.services.clear();
    r.helperObject.Reset();
    r.world = Engine::World::Current();
    if (r.world) {
        Engine::World* w = Engine::World::Current();
        r.helperObject.Set(&w->CreateObject("ServiceLocatorHelper"));
    }
    // Built last and without risk of recursion: GetSceneObject does not call EnsureInitialized.
    // The error is muted, so a scene without a player object still gets a model, built from
    // nullptr.
    r.playerModel = std::make_shared<Player::PlayerModel>(GetSceneObject(Tags::Player, false), true);
}

Engine::Component* ServiceLocator::Lookup(const std::type_info& type, bool showError, Finder find) {
    EnsureInitialized();
    Registry& r = Reg();
    const std::type_index key(type);
    auto it = r.services.find(key);
    if (it == r.services.end()) {
        // Without a world the finder is skipped and an unset handle is stored; the next request
        // clears it again through Init.
        Engine::Component* found = r.world ? find(*r.world) : nullptr;
        it = r.services.emplace(key, Engine::Handle<Engine::Component>(found)).first;
    }
    Engine::Component* answer = it->second.Get();
    if (!answer && showError) Engine::Log::Error("Service '{}' was not found.", Engine::ShortTypeName(type));
    return answer;
}

Engine::Component* ServiceLocator::Get(const std::type_info& type, bool showError) {
    struct Exact {
        // Only fills the finder parameter and is never called: with a world the entry exists
        // before Lookup runs, and without one Lookup skips the finder.
        static Engine::Component* Find(const Engine::World&) { return nullptr; }
    };
    // The finder cannot capture the type, so the exact-type search runs here before the shared path.
    EnsureInitialized();
    Registry& r = Reg();
    if (!r.services.contains(std::type_index(type)) && r.world) {
        Engine::Component* found = nullptr;
        r.world->ForEachObject(false, [&](Engine::GameObject& o) {
            for (const auto& c : o.Components())
                if (typeid(*c) == type) {
                    found = c.get();
                    break;
                }
            return found == nullptr;
        });
        // Stored even when nothing matched, so Lookup finds an entry and the world is not walked
        // again for this type.
        r.services.emplace(std::type_index(type), Engine::Handle<Engine::Component>(found));
    }
    return Lookup(type, showError, &Exact::Find);
}

Engine::GameObject* ServiceLocator::GetSceneObject(std::string_view tag, bool showError) {
    Engine::World* w = Engine::World::Current();
    bool defined = false;
    Engine::GameObject* found = w ? w->FindWithTag(tag, &defined) : nullptr;
    if (!found && showError) Engine::Log::Error("Game object with tag '{}' was not found.", tag);
    return found;
}

std::vector<Engine::GameObject*> ServiceLocator::GetSceneObjects(std::string_view tag) {
    Engine::World* w = Engine::World::Current();
    if (!w) return {};
    bool defined = false;
    return w->FindGameObjectsWithTag(tag, &defined);
}

std::shared_ptr<Player::PlayerModel> ServiceLocator::GetPlayerModel() {
    EnsureInitialized();
    return Reg().playerModel;
}

size_t ServiceLocator::CachedCount() {
    EnsureInitialized();
    return Reg().services.size();
}

}  // namespace App
