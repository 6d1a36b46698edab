#pragma once
// The elements several panels share (minimap, pause button, joystick, crosshair ...), the options of the
// menu scene (sound and music volume, crowd density) and the back key of the main menu. A service.
#include "game/core/IPanels.h"
#include "game/core/Quality.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioSource;
class GameObject;
class Label;
class Slider;
}  // namespace Engine

namespace App::Player {
class PlayerModel;
}

namespace App::GUI {

class PanelsManager;
namespace Panels {
class AbstractPanel;
}

// Preference keys of the options.
inline constexpr const char* SoundVolumeKey = "soundVolume";
inline constexpr const char* MusicVolumeKey = "musicVolume";
inline constexpr const char* QualityKey = App::Quality::Key;
inline constexpr const char* SightKey = "Sight";
// The menu scene's name, which turns on the menu behaviour.
inline constexpr const char* MenuSceneName = "Menu";

class SharedGui : public Engine::Component {
public:
    // The elements the panel switch manages: every shared element but the pause button.
    static constexpr std::array<SharedGuiType, 10> AllTypes = {
        SharedGuiType::VehicleButton, SharedGuiType::MiniMap,
        SharedGuiType::WeaponInfo,    SharedGuiType::LeftJoystick,
        SharedGuiType::Crosshair,     SharedGuiType::MissionText,
        SharedGuiType::FlyButton,     SharedGuiType::SwitchGrenadeButton,
        SharedGuiType::GrenadeButton, SharedGuiType::LaserButton};

    Engine::Handle<Engine::GameObject> vehicleButton, miniMap, pauseButton, weaponInfo, leftJoystick, crosshair,
        missionText, flyButton, switchGrenadeButton, grenadeButton, laserButton;
    Engine::Handle<Engine::Slider> soundSlider, musicSlider;
    Engine::Handle<Engine::AudioSource> MusicPlayer;
    bool menu = false;
    Engine::Handle<Engine::GameObject> MenuPanel;
    Engine::Handle<Engine::Label> status;
    // Objects of the menu; while the one at index 5 (a sub-window of the main menu) is shown, the back
    // key does not quit.
    std::vector<Engine::Handle<Engine::GameObject>> Panels;
    std::shared_ptr<App::Player::PlayerModel> player;
    Engine::Handle<PanelsManager> panelsManager;

    // Hides every managed element that exists and that the panel does not keep (all of them for none).
    void Fix(const Panels::AbstractPanel* activePanel);
    // The element's object, or nullptr (also for a value outside the enumeration).
    Engine::GameObject* GetGuiObject(SharedGuiType type) const;
    // Which elements are shown now, in enumeration order.
    std::vector<SharedGuiType> VisibleElements() const;

    // Bound to the sliders and the density buttons of the options panel.
    void SoundVolume(float value);
    void MusicVolume(float value);
    void Options(const Engine::GameObject& pressed);
    // The level-of-detail distance factor of a quality level (0 -> 1.0, 1 -> 1.5, 2 -> 2.0); false for others.
    static bool LodFactorForQuality(int quality, float& factor);
    // What the status label says for a quality level (anything but 1 and 2 reads as low).
    static const char* QualityText(int quality);

    // Binds the volume sliders' changes to SoundVolume and MusicVolume.
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Connection soundChanged, musicChanged;
    void SetLodFactor(float factor);
};

}  // namespace App::GUI
