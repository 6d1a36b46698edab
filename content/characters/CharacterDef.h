#pragma once
// How a humanoid character is put together: the body, the locomotion tuning and the health that the
// hero, pedestrians, police and rescuers share. Defaults are the hero's; other templates start from a
// default CharacterDef and change what differs, so a new kind of person is a few lines of data.
#include "content/characters/RigVisuals.h"
#include "game/core/Layers.h"
#include "game/core/Tags.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Content::Characters {

struct CharacterDef {
    std::string name = "Hero";            // the root object's name
    const char* tag = App::Tags::Player;  // from the game's tag table
    int layer = App::Layers::Player;      // from the game's layer table
    float mass = 75.0f;                   // kg
    float angularDrag = 0.05f;            // per second
    float capsuleHeight = 1.8f;           // m, feet to crown
    float capsuleRadius = 0.3f;           // m
    float maxHealth = 500.0f;             // hit points
    bool optimizedForAI = false;          // locomotion: the cheaper ground checks of pedestrians
    float groundCheckDistance = 0.3f;     // m below the feet that still count as ground
    float stepInterval = 0.5f;            // s between footstep sounds at a walk
    bool footstepSounds = true;
    std::vector<std::string> deathSounds = {"punch"};  // clip names; one is picked per character
    RigColors colors;                                  // the primitive shapes' colours
};

// Adds the body (rigid body, capsule, audio source), the humanoid rig with its animator, visuals and
// ragdoll, the animation handler, the locomotion, the health and the ragdoll's helper and interactor to
// `root`, and names, tags and layers it.
void BuildCharacterBody(Engine::GameObject& root, const CharacterDef& def);

}  // namespace Content::Characters
