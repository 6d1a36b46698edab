/*
 * Registers a practice target made of the shared character body alone; its builder adds no
 * drivers, weapons or AI to it.
 */
#include "content/characters/TargetDummyTemplate.h"

#include "content/characters/CharacterDef.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace Content::Characters {

namespace {

void BuildTargetDummy(Engine::GameObject& root) {
    CharacterDef def;
    def.name = "TargetDummy";
    def.tag = App::Tags::Enemy;
    def.layer = App::Layers::Enemy;
    // Ten times the 100 a PersonDef starts with, so it outlasts many more hits than a pedestrian.
    def.maxHealth = 1000.0f;
    def.footstepSounds = false;
    def.optimizedForAI = true;
    def.colors.shirt = {0.85f, 0.55f, 0.1f, 1.0f};
    def.colors.trousers = {0.3f, 0.3f, 0.3f, 1.0f};
    BuildCharacterBody(root, def);
}

}  // namespace

void RegisterTargetDummy(Engine::TemplateRegistry& templates) {
    templates.Register(TargetDummyTemplatePath, BuildTargetDummy);
}

}  // namespace Content::Characters
