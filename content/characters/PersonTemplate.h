#pragma once
// What every person of the city other than the hero is made of: the hero's body (rig, ragdoll,
// locomotion, health), an agent that plans his walks, the four vehicle drivers, fists with an attack
// zone aimed at the hero, the guns he carries, and on a child "AI" the walker, the scanner, the
// aggression memory, the five behaviour modules and the switch between them.
//
// A kind of person is a PersonDef with what differs changed; each copy draws its own clothes from the
// kind's palettes and its own build, so that a street of them reads as a crowd.
#include "content/characters/CharacterDef.h"

#include "game/ai/AITemperament.h"
#include "game/core/GunType.h"

#include <vector>

namespace Engine {
class GameObject;
}

namespace Content::Characters {

struct PersonDef {
    CharacterDef body = [] {
        CharacterDef d;
        d.name = "Pedestrian";
        d.tag = App::Tags::Enemy;
        d.layer = App::Layers::Enemy;
        d.maxHealth = 100.0f;
        d.optimizedForAI = true;
        d.footstepSounds = false;
        return d;
    }();
    App::AI::AITemperament temperament = App::AI::AITemperament::Brave;  // civilians draw theirs on reset
    bool civil = true;
    bool ganster = false;
    std::vector<App::GunType> guns;                // carried in the right hand; empty = bare hands
    App::GunType gunType = App::GunType::Unknown;  // the shot module's gun as set on the template
    bool burningModule = true;
    bool policeModule = false;   // investigates the dead, arrests the wanted hero, returns to his car
    bool rescuerModule = false;  // revives the dead, returns to his ambulance
    float punchDamage = 10.0f;
    // Palettes each copy draws from (one entry each); empty keeps the body's colour.
    std::vector<Engine::Vec4> shirts, trousers, skins, shoes;
    float minGirth = 0.9f, maxGirth = 1.2f;  // x and z scale of the trunk and limbs as drawn
    // A cap on the head (police), drawn in this colour; alpha 0 = none.
    Engine::Vec4 cap{0.0f};
};

// Builds a person of the kind into `root` (a template builder's body).
void BuildPerson(Engine::GameObject& root, const PersonDef& def);

}  // namespace Content::Characters
