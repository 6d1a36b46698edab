/*
 * Writes a slider's value into a text label. SetSliderValue is the single place that writes the
 * text, and it records the value in shown, so OnFrame rewrites the label only when the slider's
 * value differs from that record.
 */
#include "game/gui/ProcentaSlider.h"

#include "game/gui/HudFormat.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Slider.h"

void ProcentaSlider::OnCreate() {
    if (!textComponent) textComponent.Set(GetComponent<Engine::Label>());
}

void ProcentaSlider::SetSliderValue(float sliderValue) {
    shown = sliderValue;
    if (Engine::Label* l = textComponent.Get()) l->SetText(App::GUI::PercentText(multipleCoof, sliderValue));
}

void ProcentaSlider::Bind(Engine::Slider& slider) {
    boundSlider.Set(&slider);
    bound = slider.ValueChanged.Connect([this](float value) { SetSliderValue(value); });
    SetSliderValue(slider.Value());
}

void ProcentaSlider::OnFrame() {
    if (const Engine::Slider* s = boundSlider.Get(); s && s->Value() != shown) SetSliderValue(s->Value());
}
