#pragma once
// On a GUI element: shows a Health as a slider (current / maximum) and, when a label is set, as the text
// "{current}/{maximum}" in whole numbers; the text is rewritten only when a value changed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Label;
class Slider;
}  // namespace Engine

namespace App::Util {

class Health;

class HealthBar : public Engine::Component {
public:
    void OnCreate() override;
    void OnFrame() override;

    void Bind(Health* target) { health.Set(target); }

    Engine::Handle<Health> health;
    Engine::Handle<Engine::Label> label;    // optional
    Engine::Handle<Engine::Slider> slider;  // on the same object
    float lastMaxHealth = -1.0f;
    float lastHealth = -1.0f;
};

}  // namespace App::Util
