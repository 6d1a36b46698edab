#pragma once
// The light bar of police cars, ambulances and fire trucks: two lights fading against each other, a full
// cycle every 2 / speed seconds, while the bar's object is active. The lights are any objects with a
// brightness to set: `setIntensity` is given each light's 0..maxLightIntensity every frame (the template
// wires it to the light's material).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace App::Vehicles::Sirene {

class SireneController : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> light1, light2;
    float speed = 1.0f;  // per second
    float maxLightIntensity = 1.0f;
    int direction = 1;     // +1 or -1
    float current = 0.0f;  // 0..1
    std::function<void(Engine::GameObject& light, float intensity)> setIntensity;

    float Intensity1() const { return maxLightIntensity * current; }
    float Intensity2() const { return maxLightIntensity * (1.0f - current); }

    bool Running() const;
    void Run();
    void Stop();

    // Advances the fade by dt seconds (the frame step calls it with the frame time).
    void Advance(float dt);
    void OnFrame() override;
};

}  // namespace App::Vehicles::Sirene
