#pragma once
// The hero's criminality and wanted level, one per scene (found through the service registry). Each
// crime adds its weight; the value decays linearly on game time and stays within 0..maxCrime; the stars
// are the number of thresholds it has reached (a threshold counts from its own value on). Also holds the
// arrest: SetBusted(true) keeps the hero lying, shows the Busted panel and stops game time until the
// respawner takes him to the police station.
//
// Frame phase: the decay and the star count run in the frame call (a subtraction and at most four
// compares a frame). Crimes may be reported from any phase, several in one frame; the stars follow each
// report at once.
#include "game/core/IResetable.h"
#include "game/player/CrimeType.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>

namespace App {
class IPanels;
}

namespace App::Player {

class RagdollInteractor;

class CrimeManager : public Engine::Component, public Spawn::IResetable {
public:
    static constexpr int ThresholdCount = 4;

    float decreaseCriminalitySpeed = 2.0f;  // units per second of game time, >= 0
    float maxCrime = 1000.0f;               // upper bound of the criminality, >= 0
    // Criminality at which the 1st..4th star begins, ascending. The defaults (all 0) give 4 stars at any
    // criminality: a scene sets its own.
    std::array<float, ThresholdCount> criminalityTresholds{0.0f, 0.0f, 0.0f, 0.0f};
    float killPersonWeight = 110.0f;
    float punchPersonWeight = 5.0f;
    float shotPersonWeight = 25.0f;
    float hitPersonByVehicleWeight = 5.0f;
    float stealVehicleWeight = 35.0f;
    float killPersonGansterWeight = 35.0f;
    Engine::Handle<IPanels> panelsManager;                      // from the service registry when not set
    Engine::Handle<RagdollInteractor> playerRagdollInteractor;  // the hero's, found at creation
    float criminalityValue = 0.0f;                              // 0..maxCrime
    int starCount = 0;                                          // 0..ThresholdCount

    // Adds the crime's weight (0 for a value outside the enumeration), then caps at maxCrime.
    void MarkCrime(CrimeType type);
    // Sets the criminality, clamped to 0..maxCrime (a NaN reads as 0).
    void SetCrime(float crime);
    int StarCount() const { return starCount; }
    bool Busted() const { return busted; }
    // Arresting: keeps the hero from standing up, shows the Busted panel, time scale 0. Releasing only
    // clears the flag and the block; the respawn brings the game panel back.
    void SetBusted(bool isBusted);
    // No criminality and no stars, at once.
    void ResetStates() override;

    float Weight(CrimeType type) const;
    // The stars a criminality gives with these thresholds: the index of the first threshold it is below,
    // or the number of thresholds when it is below none.
    static int StarsFor(float criminality, const std::array<float, ThresholdCount>& thresholds);
    // A criminality inside the band of `stars` (clamped to 0..ThresholdCount): 0 for none, else midway
    // between its threshold and the next one (or maxCrime), so that it lasts a while under the decay.
    float CriminalityForStars(int stars) const;

    void OnCreate() override;
    void OnFrame() override;

private:
    void UpdateStars() { starCount = StarsFor(criminalityValue, criminalityTresholds); }
    RagdollInteractor* HeroRagdollInteractor();
    bool busted = false;
};

}  // namespace App::Player
