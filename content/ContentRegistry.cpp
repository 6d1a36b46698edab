/*
 * Makes the game's content known to the engine before it is used by name or through the
 * registries. Tags and controls come first, then object templates, scenes and the sections of the
 * headless state dump. Templates and touch controls go into the world passed in, while the other
 * registrations take no world and so are not tied to it.
 */
#include "content/ContentRegistry.h"

#include "content/characters/HeroFightAndRope.h"
#include "content/characters/HeroStateDump.h"
#include "content/characters/HeroTemplate.h"
#include "content/characters/PersonTemplates.h"
#include "content/characters/TargetDummyTemplate.h"
#include "content/props/PropTemplates.h"
#include "content/scenes/CityScene.h"
#include "content/scenes/HudBuild.h"
#include "content/scenes/PromptWndTemplate.h"
#include "content/scenes/ScenePanels.h"
#include "content/scenes/StreetTraffic.h"
#include "content/scenes/TestScene.h"
#include "content/vehicles/CrashTestBlock.h"
#include "content/vehicles/VehicleTemplates.h"
#include "content/weapons/WeaponTemplates.h"

#include "game/ai/AIStateDump.h"
#include "game/ai/CrewStateDump.h"
#include "game/ai/WalkerStateDump.h"
#include "game/core/CheckAnimationStatus.h"
#include "game/core/Controls.h"
#include "game/core/Tags.h"
#include "game/population/PopulationCommands.h"

#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/SceneRegistry.h"

namespace Content {

// A new template, scene or dump section needs its own call in the matching group below.
void RegisterAllContent(Engine::World& world) {
    App::Tags::DefineAll();
    // The touch controls are looked up from this world, so another world needs its own
    // declaration.
    App::Controls::DeclareAll(Engine::TouchControls::Of(world));
    CheckAnimationStatus::Register();

    // Templates, one file each under content/<kind>/.
    Engine::TemplateRegistry& templates = world.Templates();
    Characters::RegisterHero(templates);
    Characters::RegisterTargetDummy(templates);
    Characters::RegisterPersonTemplates(templates);
    Weapons::RegisterWeaponTemplates(templates);
    Vehicles::RegisterVehicleTemplates(templates);
    Vehicles::RegisterCrashTestBlock(templates);
    Props::RegisterParkedCar(templates);
    Scenes::RegisterPromptWnd(templates);
    Scenes::Hud::RegisterHudTemplates(templates);

    // Scenes.
    Engine::SceneRegistry::Register(TestSceneName, -1, BuildTestScene);
    // The test scene is registered directly with its name, index -1 and builder function; the city
    // and the menu supply theirs inside their own functions.
    Scenes::RegisterCityScene();
    Scenes::RegisterMenuScene();  // at build position 1; its backdrop is the city

    // What the headless state dump shows.
    Characters::RegisterHeroStateDump();
    Characters::RegisterFightAndRopeStateDump();
    App::Spawn::RegisterPopulationStateDump();
    App::AI::RegisterAIStateDump();
    App::AI::RegisterWalkerStateDump();
    App::AI::RegisterCrewStateDump();
    Scenes::RegisterTrafficStateDump();
}

}  // namespace Content
