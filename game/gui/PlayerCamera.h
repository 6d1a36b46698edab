#pragma once
// The camera settings the player changes: view sensitivity (the settings record's screenSensitivyX / Y,
// times 400 for the turn speeds) and view distance (the preference "Sight", times 500 m for the far clip
// plane). The sliders are optional: without them (the city started without the menu) the saved values
// still apply. "Sight" reads 1 when it was never stored, so such a city sees 500 m.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Camera;
class Slider;
}  // namespace Engine

namespace App::SaveSystem {
class SettingsSaveEntity;
}

class PlayerCamera : public Engine::Component {
public:
    static constexpr float SightDefault = 1.0f;   // what a missing "Sight" reads
    static constexpr float SightMetres = 500.0f;  // far clip plane per unit of "Sight"
    static constexpr float MinSensitivity = 0.15f;
    static constexpr float MinSight = 0.1f;

    Engine::Handle<Engine::GameObject> player;
    float xSpeed = 150.0f, ySpeed = 150.0f;
    bool visibleMouseCursor = true;
    bool controlled = true;
    Engine::Handle<Engine::Slider> SensitivityAxisX, SensitivityAxisY, sightofviewSlider;
    Engine::Handle<Engine::Camera> Cam;

    void OnStart() override;
    // The sensitivity sliders changed: below 0.15 a slider snaps back to 0.15 and nothing is saved.
    void SensitivityTouchpad();
    // The view-distance slider changed.
    void SightofviewEvent();
    float FarClip() const;

private:
    App::SaveSystem::SettingsSaveEntity* Settings() const;
};
