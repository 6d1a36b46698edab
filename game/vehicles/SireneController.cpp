/*
 * One value bounces between 0 and 1; the first light follows it and the second its complement, so
 * the two intensities add up to maxLightIntensity. Run and Stop switch the owner object itself.
 */
#include "game/vehicles/SireneController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace App::Vehicles::Sirene {

bool SireneController::Running() const { return Owner().ActiveSelf(); }
void SireneController::Run() { Owner().SetActive(true); }
void SireneController::Stop() { Owner().SetActive(false); }

void SireneController::Advance(float dt) {
    current += dt * speed * static_cast<float>(direction);
    // Overshoot is dropped: 0.95 with speed 1 and dt 0.1 gives 1.05, which becomes 1 before the
    // fade turns downward.
    if (current >= 1.0f) {
        current = 1.0f;
        direction = -1;
    } else if (current <= 0.0f) {
        current = 0.0f;
        direction = 1;
    }
    if (!setIntensity) return;
    if (Engine::GameObject* l = light1.Get()) setIntensity(*l, Intensity1());
    if (Engine::GameObject* l = light2.Get()) setIntensity(*l, Intensity2());
}

void SireneController::OnFrame() { Advance(GetWorld().GetTime().DeltaTime()); }

}  // namespace App::Vehicles::Sirene
