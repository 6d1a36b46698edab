/*
 * Copies the bound energy's fraction into the image's fill each frame; with no energy or no image
 * it does nothing, so the last fill stays.
 */
#include "game/core/EnergyBar.h"

#include "engine/ui/Graphics.h"
#include "game/core/CustomExtensions.h"
#include "game/core/EnergyScript.h"

namespace App::Util {

void EnergyBar::OnCreate() {
    if (!slider) slider.Set(CustomExtensions::GetComponentSafe<Engine::Image>(*this));
    if (Engine::Image* bar = slider.Get()) bar->filled = true;
}

void EnergyBar::OnFrame() {
    EnergyScript* e = energy.Get();
    Engine::Image* bar = slider.Get();
    if (!e || !bar) return;
    bar->fillAmount = e->GetCurrentEnergy();
}

}  // namespace App::Util
