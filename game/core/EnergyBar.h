#pragma once
// On a GUI element: shows an EnergyScript as a progress bar (a filled image on the same object).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Image;
}

namespace App::Util {

class EnergyScript;

class EnergyBar : public Engine::Component {
public:
    void OnCreate() override;
    void OnFrame() override;

    void Bind(EnergyScript* target) { energy.Set(target); }

    Engine::Handle<EnergyScript> energy;
    Engine::Handle<Engine::Image> slider;  // the progress bar
};

}  // namespace App::Util
