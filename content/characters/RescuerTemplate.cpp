/*
 * Describes the rescuer as a PersonDef and registers a builder for it. The gun list stays empty,
 * so BuildPerson adds no gun holder, hand marker or IK mappings, and health and punch damage keep
 * PersonDef's defaults.
 */
#include "content/characters/PersonPalettes.h"
#include "content/characters/PersonTemplate.h"
#include "content/characters/PersonTemplates.h"

#include "engine/core/Templates.h"

namespace Content::Characters {

namespace {

PersonDef RescuerDef() {
    PersonDef def;
    def.body.name = "Rescuer";
    def.civil = false;
    def.temperament = App::AI::AITemperament::Fearful;
    def.rescuerModule = true;
    def.shirts = {{0.95f, 0.95f, 0.95f, 1.0f}};
    def.trousers = {{0.90f, 0.90f, 0.92f, 1.0f}, {0.15f, 0.45f, 0.35f, 1.0f}};
    def.skins = SkinTones();
    def.shoes = {{0.10f, 0.08f, 0.06f, 1.0f}, {0.90f, 0.90f, 0.90f, 1.0f}};
    // Alpha is above 0, so BuildPerson gives him a cap too, a red one.
    def.cap = {0.85f, 0.10f, 0.10f, 1.0f};
    return def;
}

}  // namespace

void RegisterRescuer(Engine::TemplateRegistry& templates) {
    templates.Register(RescuerTemplatePath, [](Engine::GameObject& root) { BuildPerson(root, RescuerDef()); });
}

}  // namespace Content::Characters
