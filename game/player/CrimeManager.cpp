/*
 * Keeps the hero's criminality and derives the star count from it. Crimes come in through
 * MarkCrime and pass through SetCrime, which caps the value and recounts the stars; OnFrame lowers
 * the value and recounts again. The arrest flag is separate state that neither the criminality nor
 * the stars change.
 */
#include "game/player/CrimeManager.h"

#include "game/core/IPanels.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/RagdollInteractor.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace App::Player {

float CrimeManager::Weight(CrimeType type) const {
    switch (type) {
        case CrimeType::KillPerson: return killPersonWeight;
        case CrimeType::PunchPerson: return punchPersonWeight;
        case CrimeType::ShotPerson: return shotPersonWeight;
        case CrimeType::HitPersonByVehicle: return hitPersonByVehicleWeight;
        case CrimeType::StealVehicle: return stealVehicleWeight;
        case CrimeType::KillPersonGanster: return killPersonGansterWeight;
    }
    return 0.0f;
}

// Relies on ascending thresholds. With 100, 200, 400 and 800, a criminality of 200 isn't below 200
// but is below 400, so it gives index 2, two stars.
int CrimeManager::StarsFor(float criminality, const std::array<float, ThresholdCount>& thresholds) {
    for (int i = 0; i < ThresholdCount; ++i)
        if (criminality < thresholds[static_cast<size_t>(i)]) return i;
    return ThresholdCount;
}

float CrimeManager::CriminalityForStars(int stars) const {
    stars = std::clamp(stars, 0, ThresholdCount);
    if (stars == 0) return 0.0f;
    const float from = criminalityTresholds[static_cast<size_t>(stars - 1)];
    const float to = stars < ThresholdCount ? criminalityTresholds[static_cast<size_t>(stars)] : maxCrime;
    // With those thresholds and maxCrime 1000, 2 stars give 300 and 4 give 900. A band with no
    // width falls back to its own threshold.
    return std::clamp(to > from ? (from + to) * 0.5f : from, 0.0f, std::max(0.0f, maxCrime));
}

void CrimeManager::MarkCrime(CrimeType type) { SetCrime(criminalityValue + Weight(type)); }

void CrimeManager::SetCrime(float crime) {
    // Everything that writes the value goes through the cap, so the decay always starts from a
    // reachable value and a crime at the cap adds nothing.
    const float top = std::max(0.0f, maxCrime);
    criminalityValue = std::isnan(crime) ? 0.0f : std::clamp(crime, 0.0f, top);
    UpdateStars();
}

// Searches the scene only when the cached handle is empty, and may still return nullptr if there
// is no hero yet.
RagdollInteractor* CrimeManager::HeroRagdollInteractor() {
    if (RagdollInteractor* r = playerRagdollInteractor.Get()) return r;
    // The hero may have been placed after us, or replaced by the character selector.
    if (Engine::GameObject* hero = ServiceLocator::GetSceneObject(Tags::Player, false))
        playerRagdollInteractor = hero->GetComponent<RagdollInteractor>();
    return playerRagdollInteractor.Get();
}

void CrimeManager::SetBusted(bool isBusted) {
    busted = isBusted;
    if (RagdollInteractor* r = HeroRagdollInteractor()) r->standUpBlocked = isBusted;
    if (!isBusted) return;
    // Tried again here because the panels may have been registered after OnCreate ran.
    if (!panelsManager.Get()) panelsManager = ServiceLocator::Get<IPanels>(false);
    if (IPanels* panels = panelsManager.Get()) panels->ShowPanel(GUI::PanelType::Busted);
    GetWorld().GetTime().SetTimeScale(0.0f);
}

// Sets the stars directly, since counting them with all thresholds at 0 would give 4. The arrest
// flag and the time scale are left as they are.
void CrimeManager::ResetStates() {
    criminalityValue = 0.0f;
    starCount = 0;
}

void CrimeManager::OnCreate() {
    if (!panelsManager.Get()) panelsManager = ServiceLocator::Get<IPanels>(false);
    HeroRagdollInteractor();
    UpdateStars();
}

void CrimeManager::OnFrame() {
    // At the default speed of 2, a criminality of 110 takes 55 s to fade; a negative speed counts
    // as 0, so the value can't grow by itself.
    const float decay = std::max(0.0f, decreaseCriminalitySpeed) * GetWorld().GetTime().DeltaTime();
    criminalityValue = std::max(0.0f, criminalityValue - decay);
    UpdateStars();
}

}  // namespace App::Player
