/*
 * Registers the civilian template: a builder that fills a PersonDef with street palettes and a
 * fearful temperament and passes it to BuildPerson. Fields not set here keep PersonDef's defaults.
 */
#include "content/characters/PersonPalettes.h"
#include "content/characters/PersonTemplate.h"
#include "content/characters/PersonTemplates.h"

#include "engine/core/Templates.h"

namespace Content::Characters {

namespace {

PersonDef CivilianDef() {
    PersonDef def;
    def.body.name = "Civilian";
    def.civil = true;
    def.temperament = App::AI::AITemperament::Fearful;
    def.shirts = StreetShirts();
    def.trousers = StreetTrousers();
    def.skins = SkinTones();
    def.shoes = StreetShoes();
    def.minGirth = 0.85f;
    def.maxGirth = 1.3f;
    return def;
}

}  // namespace

void RegisterCivilian(Engine::TemplateRegistry& templates) {
    // The definition is made inside the builder, so each run starts from a fresh PersonDef.
    templates.Register(CivilianTemplatePath, [](Engine::GameObject& root) { BuildPerson(root, CivilianDef()); });
}

}  // namespace Content::Characters
