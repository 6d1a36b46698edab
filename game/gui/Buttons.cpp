/*
 * Carries button presses to the services that act on them. ClickButton hooks its Clicked method to
 * the Button on the same object, while the two map buttons react to pointer-down directly.
 * Services are looked up at each press and tested for null, so a press does nothing where its
 * service is absent.
 */
#include "game/gui/Buttons.h"

#include "game/gui/PanelsManager.h"
#include "game/gui/Pauser.h"

#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/missions/SceneLoadManager.h"
#include "game/player/CharacterMode.h"
#include "game/player/PlayerController.h"
#include "game/publisher/ADSDK.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace App::GUI {
namespace {

PanelsManager* Switch() { return ServiceLocator::Get<PanelsManager>(false); }

void StartLoading(int buildIndex) {
    if (auto* loader = ServiceLocator::Get<Levels::SceneLoadManager>()) loader->PlayLoading(buildIndex);
}

}  // namespace

// The listener calls the virtual Clicked, so a subclass only overrides that; one that overrides
// OnCreate must call this version or it is never bound.
void ClickButton::OnCreate() {
    if (auto* button = GetComponent<Engine::Button>()) button->onClick.Add([this] { Clicked(); });
    else Engine::Log::Error("{} on '{}' has no Button to listen to.", "Button action", Owner().Name());
}

// The ad request follows the pause request but does not depend on a Pauser being found.
void PauseButton::Clicked() {
    if (auto* pauser = ServiceLocator::Get<Util::Pauser>()) pauser->Pause();
    // The ad layer lives on from the entry; a scene started on its own may have none.
    if (Kovra::ADParam::ADSDK* ads = Kovra::ADParam::ADSDK::Instance.Get())
        ads->ShowNativeAd(Kovra::ADParam::NativeType::Pause);
}

void ResumeButton::Clicked() {
    if (auto* pauser = ServiceLocator::Get<Util::Pauser>()) pauser->Resume();
}

void ShowPanelButton::Clicked() {
    if (auto* pm = Switch()) pm->ShowPanel(panelType);
}

void PlayGameButton::Clicked() { StartLoading(Levels::SceneLoadManager::CityBuildIndex); }

void MenuSceneButton::Clicked() {
    // The time scale belongs to the world and may have been changed during play, so it is put back
    // to normal before loading starts.
    GetWorld().GetTime().SetTimeScale(1.0f);
    StartLoading(Levels::SceneLoadManager::MenuBuildIndex);
}

void SwitchWeaponButton::Clicked() {
    // The weapon inventory on the hero takes the request by name.
    if (Engine::GameObject* hero = ServiceLocator::GetSceneObject(Tags::Player, false))
        hero->BroadcastMessage("SwitchGun");
}

void ShowMapButton::OnPointerDown(const Engine::PointerEventData&) {
    if (auto* pm = Switch()) pm->ShowPanel(PanelType::Map);
}

// Without a PlayerController the on-foot panel is the fallback, as it is for modes not listed.
PanelType ExitMapButton::PanelForHero() {
    using Player::CharacterMode;
    const auto* controller = ServiceLocator::Get<Player::PlayerController>(false);
    if (!controller) return PanelType::Game;
    switch (controller->runningMode) {
        case CharacterMode::Car:
        case CharacterMode::Bike: return PanelType::Vehicle;
        case CharacterMode::Bicycle:
        case CharacterMode::Gyroboard: return PanelType::Bicycle;
        case CharacterMode::Helicopter: return PanelType::Helicopter;
        case CharacterMode::Fly: {
            const PanelsManager* pm = Switch();
            // Flying falls back to the Game panel when there is no panel switch or it has no
            // Flying panel.
            return pm && pm->HasPanel(PanelType::Flying) ? PanelType::Flying : PanelType::Game;
        }
        default: return PanelType::Game;
    }
}

void ExitMapButton::OnPointerDown(const Engine::PointerEventData&) {
    // The mode is read at the press, so the panel fits what the hero is doing now, not what was
    // shown before the map opened.
    if (auto* pm = Switch()) pm->ShowPanel(PanelForHero());
}

}  // namespace App::GUI
