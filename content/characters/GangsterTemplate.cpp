/*
 * Registers the gangster template: a builder that fills a PersonDef with an armed, brave,
 * non-civil person and passes it to BuildPerson. It differs from the civilian in data alone.
 */
#include "content/characters/PersonPalettes.h"
#include "content/characters/PersonTemplate.h"
#include "content/characters/PersonTemplates.h"

#include "engine/core/Templates.h"

namespace Content::Characters {

namespace {

PersonDef GangsterDef() {
    PersonDef def;
    def.body.name = "Gangster";
    // Far fewer hit points than the 500 of a default CharacterDef.
    def.body.maxHealth = 150.0f;
    def.civil = false;
    def.ganster = true;
    def.temperament = App::AI::AITemperament::Brave;
    def.guns = {App::GunType::Pistol, App::GunType::Revolver, App::GunType::Carbine};
    // The chosen type is also in the guns list above; keep the two in step when changing either.
    def.gunType = App::GunType::Pistol;
    def.punchDamage = 15.0f;
    def.shirts = {{0.08f, 0.08f, 0.09f, 1.0f},
                  {0.55f, 0.05f, 0.08f, 1.0f},
                  {0.20f, 0.10f, 0.25f, 1.0f},
                  {0.85f, 0.85f, 0.85f, 1.0f}};
    def.trousers = {{0.06f, 0.06f, 0.07f, 1.0f}, {0.18f, 0.18f, 0.22f, 1.0f}};
    def.skins = SkinTones();
    def.shoes = {{0.05f, 0.05f, 0.05f, 1.0f}, {0.92f, 0.92f, 0.92f, 1.0f}};
    // The range starts above 1, whereas civilians go down to 0.85, so gangsters never get a girth
    // below 1.
    def.minGirth = 1.05f;
    def.maxGirth = 1.35f;
    def.cap = {0.65f, 0.05f, 0.05f, 1.0f};  // a red bandana
    return def;
}

}  // namespace

void RegisterGangster(Engine::TemplateRegistry& templates) {
    templates.Register(GangsterTemplatePath, [](Engine::GameObject& root) { BuildPerson(root, GangsterDef()); });
}

}  // namespace Content::Characters
