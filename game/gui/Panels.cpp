/*
 * Gives each panel the list of shared elements it keeps and switches those elements as the game
 * runs. Enabling a panel shows the elements it needs at once, while those that depend on the hero,
 * such as the vehicle button, are decided again every frame. Listing and showing are separate:
 * after PanelsManager activates a panel it hands it to SharedGui, which hides what the list lacks,
 * so an element shown here must also be listed to stay.
 */
#include "game/gui/Panels.h"

#include "game/gui/MoveMap.h"
#include "game/gui/SharedGui.h"

#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/GrenadeThrowController.h"
#include "game/player/drivers/BikeDriver.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/VehicleHandleSensor.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace App::GUI::Panels {
namespace {

// Panels call this every frame, so SetActive runs only on a real change; an empty handle is
// skipped.
void SetObjectActive(const Engine::Handle<Engine::GameObject>& h, bool on) {
    if (Engine::GameObject* o = h.Get(); o && o->ActiveSelf() != on) o->SetActive(on);
}

// The casts rely on the enum values running from 0 to SharedGuiTypeCount - 1 without gaps.
std::vector<SharedGuiType> AllEleven() {
    std::vector<SharedGuiType> all;
    for (int i = 0; i < SharedGuiTypeCount; ++i) all.push_back(static_cast<SharedGuiType>(i));
    return all;
}

}  // namespace

// ---- AbstractPanel ----

bool AbstractPanel::Keeps(SharedGuiType type) const {
    return std::find(sharedGuiTypes.begin(), sharedGuiTypes.end(), type) != sharedGuiTypes.end();
}

void AbstractPanel::OnCreate() { Shared(); }

// The lookup is repeated for as long as the handle is empty, so a panel created before the service
// still finds it later. Callers must handle a null result.
SharedGui* AbstractPanel::Shared() {
    if (!sharedGui.Get()) sharedGui = ServiceLocator::Get<SharedGui>(false);
    return sharedGui.Get();
}

void AbstractPanel::ShowShared(SharedGuiType type) { SetShared(type, true); }

// Quietly does nothing while the service or the element is absent, so panels also work in scenes
// with only some of the shared elements.
void AbstractPanel::SetShared(SharedGuiType type, bool visible) {
    SharedGui* shared = Shared();
    if (!shared) return;
    if (Engine::GameObject* o = shared->GetGuiObject(type); o && o->ActiveSelf() != visible) o->SetActive(visible);
}

// ---- GamePanel ----

GamePanel::GamePanel() { sharedGuiTypes = AllEleven(); }

void GamePanel::OnCreate() {
    AbstractPanel::OnCreate();
    FindHeroParts();
}

void GamePanel::FindHeroParts() {
    // Marks that the search was made, whether or not a hero turned up, so the child searches do
    // not run every frame.
    heroFound = true;
    Engine::GameObject* hero = ServiceLocator::GetSceneObject(Tags::Player, false);
    if (!hero) return;
    carDriver = hero->GetComponentInChildren<Player::CarDriver>(true);
    bikeDriver = hero->GetComponentInChildren<Player::BikeDriver>(true);
    vehicleSensor = hero->GetComponentInChildren<Player::VehicleHandleSensor>(true);
    grenadeController = hero->GetComponentInChildren<Player::GrenadeThrowController>(true);
}

void GamePanel::OnEnable() {
    for (SharedGuiType t : {SharedGuiType::MiniMap, SharedGuiType::PauseButton, SharedGuiType::WeaponInfo,
                            SharedGuiType::LeftJoystick, SharedGuiType::Crosshair, SharedGuiType::MissionText,
                            SharedGuiType::SwitchGrenadeButton, SharedGuiType::GrenadeButton})
        ShowShared(t);
    // The throw button follows the throwable held from the first frame on, not from the next one.
    if (heroFound) ShowGrenadeButton();
}

void GamePanel::ShowGrenadeButton() {
    const Player::GrenadeThrowController* grenades = grenadeController.Get();
    // Without a controller the condition is false, which hides the button.
    SetObjectActive(grenadeButton, grenades && grenades->gunType != GunType::Unknown);
}

void GamePanel::OnFrame() {
    if (!heroFound) FindHeroParts();
    bool vehicle = false;
    if (const Player::VehicleHandleSensor* s = vehicleSensor.Get()) vehicle = s->Triggered();
    // Either answer is enough: a driver already running keeps the button up even when it does not
    // report itself runnable. Handles that found no driver are skipped.
    for (const auto* driver : {carDriver.Get(), bikeDriver.Get()})
        if (driver && (driver->Runnable(false) || driver->Running())) vehicle = true;
    // Written in both directions each frame, so the button goes away as soon as the sensor and
    // both drivers stop asking for it.
    SetShared(SharedGuiType::VehicleButton, vehicle);
    // No shop or garage zone in this scene: their buttons stay hidden.
    SetObjectActive(startShopingButton, false);
    SetObjectActive(garageDoorsButton, false);
    ShowGrenadeButton();
}

// ---- VehiclePanel ----

VehiclePanel::VehiclePanel() {
    sharedGuiTypes = {SharedGuiType::VehicleButton, SharedGuiType::MiniMap, SharedGuiType::PauseButton,
                      SharedGuiType::MissionText};
}

void VehiclePanel::OnEnable() {
    for (SharedGuiType t :
         {SharedGuiType::VehicleButton, SharedGuiType::MiniMap, SharedGuiType::PauseButton, SharedGuiType::MissionText})
        ShowShared(t);
}

void VehiclePanel::OnFrame() {
    // The water cannon's button belongs to the fire truck, which the player never drives yet.
    SetObjectActive(attackButton, false);
}

// ---- BicyclePanel ----

BicyclePanel::BicyclePanel() {
    // The vehicle button is listed but not shown on enable; listing it only lets it stay, and
    // OnFrame decides whether it appears.
    sharedGuiTypes = {SharedGuiType::VehicleButton, SharedGuiType::MiniMap, SharedGuiType::PauseButton};
}

void BicyclePanel::OnEnable() {
    ShowShared(SharedGuiType::MiniMap);
    ShowShared(SharedGuiType::PauseButton);
}

void BicyclePanel::OnFrame() {
    // The way off the bicycle shows while the hero rides one.
    bool riding = false;
    // The drivers are looked up afresh each frame instead of being cached, so a hero or driver
    // added later is noticed.
    if (Engine::GameObject* hero = ServiceLocator::GetSceneObject(Tags::Player, false))
        for (auto* d : hero->GetComponentsInChildren<Player::AbstractVehicleDriver>(true))
            if (d->Running() && (d->GetVehicleType() == Vehicles::VehicleType::Bicycle ||
                                 d->GetVehicleType() == Vehicles::VehicleType::Gyroboard))
                riding = true;
    SetShared(SharedGuiType::VehicleButton, riding);
}

// ---- HelicopterPanel ----

HelicopterPanel::HelicopterPanel() {
    sharedGuiTypes = {SharedGuiType::VehicleButton, SharedGuiType::MiniMap, SharedGuiType::PauseButton,
                      SharedGuiType::LeftJoystick, SharedGuiType::Crosshair};
}

void HelicopterPanel::OnEnable() {
    for (SharedGuiType t :
         {SharedGuiType::MiniMap, SharedGuiType::PauseButton, SharedGuiType::LeftJoystick, SharedGuiType::Crosshair})
        ShowShared(t);
}

void HelicopterPanel::OnFrame() {
    // Leaving is offered only where the helicopter can land; the helicopter driver reports no landing yet.
    SetShared(SharedGuiType::VehicleButton, false);
}

// ---- MapPanel ----

void MapPanel::OnEnable() {
    GetWorld().GetTime().SetTimeScale(MapTimeScale);
    if (MoveMap* m = moveMap.Get()) m->dragging = true;
}

void MapPanel::OnDisable() {
    // Sets 1 rather than the scale that was in force before, so code that wants another scale must
    // set it after the map is hidden, as Pauser does.
    GetWorld().GetTime().SetTimeScale(1.0f);
    if (MoveMap* m = moveMap.Get()) m->dragging = false;
}

void MapPanel::ZoomMap(float value) {
    // Negative values zoom in. With a size of 15 and a value of -8 the sum is 7, which is raised
    // to 10; there is no upper limit.
    if (Engine::Camera* c = bigMapView.Get()) c->orthographicSize = std::max(10.0f, c->orthographicSize + value);
}

// ---- BasicPanel ----

void BasicPanel::OnCreate() {
    AbstractPanel::OnCreate();
    // Keeps and SharedGui work on the base list, so the list set in the scene has to be copied
    // into it.
    sharedGuiTypes = visibleSharedGuiTypes;
}

void BasicPanel::OnEnable() {
    // Copied again so that a list changed after creation counts from the next enable on.
    sharedGuiTypes = visibleSharedGuiTypes;
    // Walking all types instead of the list means that a type listed twice is still shown once.
    for (SharedGuiType t : SharedGui::AllTypes)
        if (Keeps(t)) ShowShared(t);
}

}  // namespace App::GUI::Panels
