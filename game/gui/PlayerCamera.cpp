/*
 * Carries the saved camera settings to the sliders and the camera at start, and carries slider
 * changes back to the camera and to storage. Sensitivity lives in the settings record and view
 * distance in the preference store, so the two handlers save in different ways.
 */
#include "game/gui/PlayerCamera.h"

#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/economy/SaveEntities.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"

#include <algorithm>

App::SaveSystem::SettingsSaveEntity* PlayerCamera::Settings() const {
    auto* saves = App::ServiceLocator::Get<App::SaveSystem::SaveEntities>(false);
    return saves ? &saves->SettingsSave() : nullptr;
}

float PlayerCamera::FarClip() const {
    const Engine::Camera* c = Cam.Get();
    return c ? c->farClipPlane : 0.0f;
}

void PlayerCamera::OnStart() {
    if (!player) player = App::ServiceLocator::GetSceneObject(App::Tags::Player, false);
    float sx = 1.0f, sy = 1.0f;
    // Without a settings record both axes keep a sensitivity of 1, which gives speeds of 400.
    if (const auto* s = Settings()) {
        sx = s->screenSensitivyX;
        sy = s->screenSensitivyY;
    }
    // Set silently, so that displaying a saved value does not count as a change and save it again.
    if (Engine::Slider* x = SensitivityAxisX.Get()) x->SetValueWithoutNotify(sx);
    if (Engine::Slider* y = SensitivityAxisY.Get()) y->SetValueWithoutNotify(sy);
    xSpeed = sx * 400.0f;
    ySpeed = sy * 400.0f;
    if (!Cam) Cam = Owner().GetComponent<Engine::Camera>();
    const float sight = Engine::PreferenceStore::Instance().GetFloat("Sight", SightDefault);
    if (Engine::Slider* s = sightofviewSlider.Get()) s->SetValueWithoutNotify(sight);
    // A stored 0.05 is raised to 0.1 and gives 50 metres.
    if (Engine::Camera* c = Cam.Get()) c->farClipPlane = std::max(sight, MinSight) * SightMetres;
}

void PlayerCamera::SensitivityTouchpad() {
    Engine::Slider* x = SensitivityAxisX.Get();
    Engine::Slider* y = SensitivityAxisY.Get();
    if (!x || !y) return;
    // One low slider is enough to stop here: with 0.1 and 0.8 the first becomes 0.15 and both
    // speeds stay as they were.
    if (x->Value() < MinSensitivity || y->Value() < MinSensitivity) {
        if (x->Value() < MinSensitivity) x->SetValueWithoutNotify(MinSensitivity);
        if (y->Value() < MinSensitivity) y->SetValueWithoutNotify(MinSensitivity);
        return;
    }
    xSpeed = x->Value() * 400.0f;
    ySpeed = y->Value() * 400.0f;
    if (auto* s = Settings()) {
        s->screenSensitivyX = x->Value();
        s->screenSensitivyY = y->Value();
        s->Save(false);
    }
}

void PlayerCamera::SightofviewEvent() {
    Engine::Slider* s = sightofviewSlider.Get();
    if (!s) return;
    // Unlike the sensitivity handler this one goes on after raising the value, so the minimum is
    // applied and stored.
    if (s->Value() < MinSight) s->SetValueWithoutNotify(MinSight);
    if (Engine::Camera* c = Cam.Get()) c->farClipPlane = s->Value() * SightMetres;
    Engine::PreferenceStore::Instance().SetFloat("Sight", s->Value());
}
