#include "game/gui/ProcentaSlider.h"

#include "game/gui/HudFormat.h"

#include "engine/ui/Graphics.h"

void ProcentaSlider::OnCreate() {
    if (!textComponent) textComponent.Set(GetComponent<Engine::Label>());
}

void ProcentaSlider::SetSliderValue(float sliderValue) {
    if (Engine::Label* l = textComponent.Get()) l->SetText(App::GUI::PercentText(multipleCoof, sliderValue));
}
