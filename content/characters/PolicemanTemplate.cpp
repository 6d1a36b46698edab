/*
 * Describes the policeman as a PersonDef and registers a builder that passes it to BuildPerson.
 * The def is made afresh for every build, so nothing is shared between policemen but the skin
 * palette it copies.
 */
#include "content/characters/PersonPalettes.h"
#include "content/characters/PersonTemplate.h"
#include "content/characters/PersonTemplates.h"

#include "engine/core/Templates.h"

namespace Content::Characters {

namespace {

PersonDef PolicemanDef() {
    PersonDef def;
    def.body.name = "Policeman";
    def.body.maxHealth = 200.0f;
    def.civil = false;
    def.temperament = App::AI::AITemperament::Policeman;
    def.guns = {App::GunType::Pistol, App::GunType::Shotgun};
    // One of the guns listed above, so the shot module starts with a gun he carries.
    def.gunType = App::GunType::Pistol;
    def.policeModule = true;
    def.punchDamage = 15.0f;
    def.shirts = {{0.16f, 0.24f, 0.52f, 1.0f}, {0.12f, 0.18f, 0.42f, 1.0f}};
    def.trousers = {{0.08f, 0.10f, 0.20f, 1.0f}};
    def.skins = SkinTones();
    def.shoes = {{0.04f, 0.04f, 0.05f, 1.0f}};
    // Above the default of 0.9, so no policeman is drawn narrower than the plain body.
    def.minGirth = 1.0f;
    def.maxGirth = 1.2f;
    def.cap = {0.08f, 0.10f, 0.25f, 1.0f};
    return def;
}

}  // namespace

void RegisterPoliceman(Engine::TemplateRegistry& templates) {
    templates.Register(PolicemanTemplatePath, [](Engine::GameObject& root) { BuildPerson(root, PolicemanDef()); });
}

}  // namespace Content::Characters
