/*
 * Shows as many star objects as the crime manager counts, asking it anew each frame and switching
 * only stars whose flag has to change.
 */
#include "game/gui/CrimeMeter.h"

#include "game/core/ServiceLocator.h"
#include "game/player/CrimeManager.h"

#include "engine/core/GameObject.h"

namespace App::GUI {

void CrimeMeter::OnCreate() {
    if (!crimeManager) crimeManager.Set(ServiceLocator::Get<App::Player::CrimeManager>(false));
}

void CrimeMeter::OnFrame() {
    const App::Player::CrimeManager* crime = crimeManager.Get();
    ShowStars(crime ? crime->StarCount() : 0);
}

void CrimeMeter::ShowStars(int count) {
    for (size_t i = 0; i < stars.size(); ++i)
        if (Engine::GameObject* star = stars[i].Get()) {
            // The signed compare makes a negative count hide every star; a count above the list's
            // size shows them all.
            const bool shown = static_cast<int>(i) < count;
            if (star->ActiveSelf() != shown) star->SetActive(shown);
        }
}

int CrimeMeter::ShownCount() const {
    int n = 0;
    for (const auto& s : stars)
        if (const Engine::GameObject* star = s.Get(); star && star->ActiveSelf()) ++n;
    return n;
}

}  // namespace App::GUI
