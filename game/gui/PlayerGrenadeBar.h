#pragma once
// The throwable indicator: the switch-throwable button of the touch controls with the picture and count
// of the throwable carried. Hidden while the hero carries none; pressing the button still asks the
// inventory to switch. Pictures and count are written only when they change.
#include "game/core/GunType.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <map>
#include <string>

namespace Engine {
class Image;
class Label;
class TouchControls;
}  // namespace Engine

namespace App::Player {
class GrenadeThrowController;
class WeaponInventory;
}  // namespace App::Player

namespace App::SaveSystem {
class GunSaveEntity;
class SaveEntities;
}  // namespace App::SaveSystem

namespace App::GUI::Player {

class PlayerGrenadeBar : public Engine::Component {
public:
    Engine::Handle<Engine::Label> label;  // the count carried
    std::string button;                   // the kit's switch-throwable button
    Engine::Handle<Engine::Image> image;  // the picture on it
    std::string throwGrenadeButton;       // the kit's throw button
    Engine::Handle<Engine::Image> throwGrenadeImage;
    Engine::Handle<App::Player::GrenadeThrowController> grenadeThrowController;
    Engine::Handle<App::Player::WeaponInventory> weaponInventory;
    std::map<GunType, std::string> grenadeInfos;  // the icon of each throwable, from the gun catalogue
    GunType lastGrenadeType = GunType::Unknown;
    int lastAmmo = -1;

    PlayerGrenadeBar();
    void OnCreate() override;
    void OnFrame() override;
    // The save entry of the throwable the controller holds, or nullptr when it holds none.
    SaveSystem::GunSaveEntity* GetGrenadeSave() const;

private:
    Engine::TouchControls* kit = nullptr;
    Engine::Handle<SaveSystem::SaveEntities> saves;
};

}  // namespace App::GUI::Player
