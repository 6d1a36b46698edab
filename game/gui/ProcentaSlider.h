#pragma once
// A small label that shows a slider's value in percent: round(multipleCoof * value) followed by " %",
// halves going to the even neighbour (0.5 -> "0 %", 2.5 -> "2 %").
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace Engine {
class Label;
class Slider;
}  // namespace Engine

class ProcentaSlider : public Engine::Component {
public:
    Engine::Handle<Engine::Label> textComponent;
    int32_t multipleCoof = 100;

    void OnCreate() override;
    // Bound to the slider's change.
    void SetSliderValue(float sliderValue);
    // Follows a slider from now on: its changes, and values set on it without notice (the options set
    // their sliders from the stored volumes that way), checked each frame while the label shows.
    void Bind(Engine::Slider& slider);
    void OnFrame() override;
    void OnDestroy() override { bound.Disconnect(); }

private:
    Engine::Handle<Engine::Slider> boundSlider;
    Engine::Connection bound;
    float shown = -1.0f;
};
