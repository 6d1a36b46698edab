#include "content/characters/StreetDriverTemplate.h"

#include "content/characters/CharacterDef.h"

#include "game/player/CharacterControl.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/VehicleHandleSensor.h"
#include "game/player/hideDistance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace Content::Characters {

namespace {

// Standing still on foot: locomotion is told "no move" every step, as a walker does for a person who
// stands (the animation stays in its idle state and the body on the ground).
class StandStillLocomotion : public Engine::Component {
public:
    void OnPhysicsStep() override {
        auto* cc = Owner().GetComponent<App::Player::CharacterControl>();
        if (cc && cc->Enabled()) cc->Move(Engine::Vec3(0.0f), false, false);
    }
};

void BuildStreetDriver(Engine::GameObject& root) {
    CharacterDef def;
    def.name = "StreetDriver";
    def.tag = App::Tags::Enemy;
    def.layer = App::Layers::Enemy;
    def.maxHealth = 100.0f;
    def.optimizedForAI = true;
    def.footstepSounds = false;
    def.colors.shirt = {0.2f, 0.45f, 0.7f, 1.0f};
    def.colors.trousers = {0.25f, 0.22f, 0.2f, 1.0f};
    BuildCharacterBody(root, def);
    root.AddComponent<App::Player::VehicleHandleSensor>();
    root.AddComponent<hideDistance>();
    root.AddComponent<App::Player::CarDriver>();
    root.AddComponent<StandStillLocomotion>();
}

}  // namespace

void RegisterStreetDriver(Engine::TemplateRegistry& templates) {
    templates.Register(StreetDriverTemplatePath, BuildStreetDriver);
}

}  // namespace Content::Characters
