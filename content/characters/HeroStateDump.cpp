#include "content/characters/HeroStateDump.h"

#include "game/core/Tags.h"
#include "game/player/CharacterControl.h"
#include "game/player/CharacterModesHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace Content::Characters {

void RegisterHeroStateDump() {
    Engine::RegisterStateDump("hero", [](Engine::World& world, Engine::StateDumpSink& out) {
        Engine::GameObject* hero = world.FindWithTag(App::Tags::Player);
        out.Set("hero/present", hero != nullptr);
        if (!hero) return;
        out.Set("hero/position", hero->GetTransform().Position());
        out.Set("hero/yaw", hero->GetTransform().EulerAngles().y);
        if (auto* body = hero->GetComponent<Engine::Rigidbody>()) out.Set("hero/velocity", body->Velocity());
        if (auto* locomotion = hero->GetComponent<App::Player::CharacterControl>())
            out.Set("hero/grounded", locomotion->Grounded());
        if (auto* modes = hero->GetComponent<App::Player::CharacterModesHandler>())
            out.Set("hero/mode", App::Player::CharacterModeName(modes->GetRunningMode()));
    });
}

}  // namespace Content::Characters
