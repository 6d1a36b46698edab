#include "content/characters/HeroStateDump.h"

#include "game/core/EnergyScript.h"
#include "game/core/Health.h"
#include "game/core/Tags.h"
#include "game/economy/Armor.h"
#include "game/player/CharacterControl.h"
#include "game/player/CharacterModesHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/MotionSampler.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"

namespace Content::Characters {

void RegisterHeroStateDump() {
    Engine::RegisterStateDump("hero", [](Engine::World& world, Engine::StateDumpSink& out) {
        Engine::GameObject* hero = world.FindWithTag(App::Tags::Player);
        out.Set("hero/present", hero != nullptr);
        if (!hero) return;
        out.Set("hero/position", hero->GetTransform().Position());
        out.Set("hero/yaw", hero->GetTransform().EulerAngles().y);
        out.Set("hero/velocity", Engine::MotionSampler::Of(world).Velocity(*hero));
        if (auto* locomotion = hero->GetComponent<App::Player::CharacterControl>())
            out.Set("hero/grounded", locomotion->Grounded());
        if (auto* modes = hero->GetComponent<App::Player::CharacterModesHandler>())
            out.Set("hero/mode", App::Player::CharacterModeName(modes->GetRunningMode()));
        if (auto* health = hero->GetComponent<App::Util::Health>()) {
            out.Set("hero/health", health->GetCurrentHealthNumeric());
            out.Set("hero/maxHealth", health->maxHealth);
            out.Set("hero/dead", health->Dead());
        }
        if (auto* armor = hero->GetComponent<App::Player::Armor>()) out.Set("hero/armor", armor->CurrentArmor());
        if (auto* energy = hero->GetComponent<App::Util::EnergyScript>()) {
            energy->Init();
            out.Set("hero/energy", energy->currentEnergy);
        }
    });
}

}  // namespace Content::Characters
