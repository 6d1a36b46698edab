/*
 * Hides and reports shared screen elements, and applies and stores the sound, music and quality
 * choices. OnCreate connects the sliders to the setters; OnStart then fills in missing preferences
 * in the menu scene and brings sliders and audio to the stored volumes. The setters change the
 * running game and the preference store together, so the next start reads the last choice. OnFrame
 * acts only while menu is set.
 */
#include "game/gui/SharedGui.h"

#include "game/gui/Panels.h"
#include "game/gui/PanelsManager.h"

#include "game/core/PlayerModel.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Slider.h"

namespace App::GUI {

Engine::GameObject* SharedGui::GetGuiObject(SharedGuiType type) const {
    switch (type) {
        case SharedGuiType::VehicleButton: return vehicleButton.Get();
        case SharedGuiType::MiniMap: return miniMap.Get();
        case SharedGuiType::PauseButton: return pauseButton.Get();
        case SharedGuiType::WeaponInfo: return weaponInfo.Get();
        case SharedGuiType::LeftJoystick: return leftJoystick.Get();
        case SharedGuiType::Crosshair: return crosshair.Get();
        case SharedGuiType::MissionText: return missionText.Get();
        case SharedGuiType::FlyButton: return flyButton.Get();
        case SharedGuiType::SwitchGrenadeButton: return switchGrenadeButton.Get();
        case SharedGuiType::GrenadeButton: return grenadeButton.Get();
        case SharedGuiType::LaserButton: return laserButton.Get();
    }
    return nullptr;
}

void SharedGui::Fix(const Panels::AbstractPanel* activePanel) {
    for (SharedGuiType t : AllTypes) {
        Engine::GameObject* o = GetGuiObject(t);
        // A kept element is skipped, not switched on, so a hidden one stays hidden.
        if (!o || (activePanel && activePanel->Keeps(t))) continue;
        // Tests the object's own flag, so an element under an inactive parent is switched off too
        // and does not reappear with that parent.
        if (o->ActiveSelf()) o->SetActive(false);
    }
}

std::vector<SharedGuiType> SharedGui::VisibleElements() const {
    std::vector<SharedGuiType> out;
    // Walks the enumeration by number instead of AllTypes, which relies on its values running from
    // 0 without gaps.
    for (int i = 0; i < SharedGuiTypeCount; ++i)
        if (const Engine::GameObject* o = GetGuiObject(static_cast<SharedGuiType>(i)); o && o->ActiveInHierarchy())
            out.push_back(static_cast<SharedGuiType>(i));
    return out;
}

void SharedGui::SoundVolume(float value) {
    Engine::AudioSystem::Of(GetWorld()).SetMasterVolume(value);
    Engine::PreferenceStore::Instance().SetFloat(SoundVolumeKey, value);
}

void SharedGui::MusicVolume(float value) {
    // The value is stored below even when there is no music source.
    if (Engine::AudioSource* music = MusicPlayer.Get()) music->volume = value;
    Engine::PreferenceStore::Instance().SetFloat(MusicVolumeKey, value);
}

// For an unknown level factor is left untouched, so callers give it a value first.
bool SharedGui::LodFactorForQuality(int quality, float& factor) {
    switch (quality) {
        case 0: factor = 1.0f; return true;
        case 1: factor = 1.5f; return true;
        case 2: factor = 2.0f; return true;
        default: return false;
    }
}

void SharedGui::SetLodFactor(float factor) { Engine::RenderRegistry::Of(GetWorld()).lodBias = factor; }

const char* SharedGui::QualityText(int quality) {
    if (quality == 1) return "Medium Cars & Humans (MEDIUM)";
    if (quality == 2) return "Many Cars & Humans (HIGH)";
    return "Less Cars & Humans (LOW)";
}

void SharedGui::Options(const Engine::GameObject& pressed) {
    // Names other than "medium" and "high" count as low. Pressing "high" gives 2, which is stored,
    // shown as the HIGH text and turned into a factor of 2.0.
    const int quality = pressed.Name() == "medium" ? 1 : pressed.Name() == "high" ? 2 : 0;
    Engine::PreferenceStore::Instance().SetInt(QualityKey, quality);
    if (Engine::Label* l = status.Get()) l->SetText(QualityText(quality));
    float factor = 1.0f;
    LodFactorForQuality(quality, factor);
    SetLodFactor(factor);
}

void SharedGui::OnCreate() {
    if (Engine::Slider* s = soundSlider.Get())
        soundChanged = s->ValueChanged.Connect([this](float v) { SoundVolume(v); });
    if (Engine::Slider* s = musicSlider.Get())
        musicChanged = s->ValueChanged.Connect([this](float v) { MusicVolume(v); });
}

void SharedGui::OnStart() {
    if (!panelsManager.Get()) panelsManager = ServiceLocator::Get<PanelsManager>(false);
    Engine::PreferenceStore& store = Engine::PreferenceStore::Instance();
    if (GetScene().Name() == MenuSceneName) {
        // The sound key alone marks the first start: when it is absent the music volume is set as
        // well, whether or not one is stored.
        if (!store.HasKey(SoundVolumeKey)) {  // the first start
            store.SetFloat(SoundVolumeKey, 1.0f);
            store.SetFloat(MusicVolumeKey, 0.35f);
            // A level chosen before the first start (--quality) is the player's; medium is only the default.
            if (!store.HasKey(QualityKey)) store.SetInt(QualityKey, 1);
            if (PanelsManager* pm = panelsManager.Get()) pm->ShowPanel(PanelType::Options);
        }
        // Checked on its own, so a store that already holds the volumes but not this key still
        // gets its default.
        if (!store.HasKey(SightKey)) store.SetFloat(SightKey, 0.3f);
        menu = true;
        player = ServiceLocator::GetPlayerModel();
        float factor = 1.0f;
        // A missing key reads as -1, which fails both checks below and leaves the detail factor
        // and the label as they are.
        const int quality = store.GetInt(QualityKey, -1);
        if (LodFactorForQuality(quality, factor)) SetLodFactor(factor);
        if (Engine::Label* l = status.Get(); l && quality >= 0 && quality <= 2) l->SetText(QualityText(quality));
    }
    if (Engine::GameObject* music = ServiceLocator::GetSceneObject(Tags::MusicPlayer, false)) {
        MusicPlayer = music->GetComponent<Engine::AudioSource>();
        // Keeps the music apart from the listener's volume, so its level comes from its own
        // slider.
        if (Engine::AudioSource* source = MusicPlayer.Get()) source->ignoreListenerVolume = true;
        if (Engine::Slider* s = soundSlider.Get()) {
            // Set without notice so that SoundVolume does not run and write the value back.
            // Writing back the 0 read for a missing key would create that key, and the menu would
            // no longer see a first start. The master volume therefore has to be set by hand.
            s->SetValueWithoutNotify(store.GetFloat(SoundVolumeKey, 0.0f));
            Engine::AudioSystem::Of(GetWorld()).SetMasterVolume(s->Value());
        }
        if (Engine::Slider* s = musicSlider.Get()) {
            s->SetValueWithoutNotify(store.GetFloat(MusicVolumeKey, 0.0f));
            if (Engine::AudioSource* source = MusicPlayer.Get()) source->volume = s->Value();
        }
    }
}

void SharedGui::OnFrame() {
    PanelsManager* pm = panelsManager.Get();
    if (menu && Engine::TouchControls::Of(GetWorld()).GetKeyDown(Engine::Key::Escape)) {
        const Engine::GameObject* mainMenu = MenuPanel.Get();
        // The sub-window at index 5 keeps the back key; a short list never counts as one.
        const Engine::GameObject* subWindow = Panels.size() > 5 ? Panels[5].Get() : nullptr;
        // With the sub-window open this test fails, and the branch below does nothing while the
        // main menu is still the active panel.
        if (mainMenu && mainMenu->ActiveInHierarchy() && !(subWindow && subWindow->ActiveInHierarchy())) {
            Engine::Log::Info("exit");
            Engine::RenderRegistry::Of(GetWorld()).quitRequested = true;
        } else if (pm && !pm->CompareActivePanel(PanelType::MainMenu)) {
            // Back from the options (or another page of the menu) to the main menu.
            pm->ShowPanel(PanelType::MainMenu);
        }
    }
    if (menu && player) {
        if (Engine::Transform* t = player->Transform()) {
            const bool facing = pm && (pm->CompareActivePanel(PanelType::ClothesShop) ||
                                       pm->CompareActivePanel(PanelType::CharacterSelector));
            // Written each frame, so a turn made elsewhere does not last while menu is set.
            // Without a panels manager the angle is 180.
            t->SetRotation(Engine::EulerToQuat({0.0f, facing ? 153.0f : 180.0f, 0.0f}));
        }
    }
}

}  // namespace App::GUI
