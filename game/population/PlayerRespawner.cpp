/*
 * Brings the hero back after death or arrest through two chained timers. Death starts the
 * death-screen timer; when that ends, the Dead panel appears, game time stops and the respawn
 * timer starts. An arrest goes straight to the respawn timer, with no panel. Respawn then moves
 * the hero, resets him and the crime state and tells the listeners. The handles to the hero are
 * refreshed together in LookUpHero, because the hero object can be replaced during play.
 */
#include "game/population/PlayerRespawner.h"

#include "game/core/Health.h"
#include "game/core/IPanels.h"
#include "game/core/Resetor.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/player/CrimeManager.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/population/Reklamaa.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace App::Spawn {

void PlayerRespawner::LookUpHero() {
    Engine::GameObject* hero = ServiceLocator::GetSceneObject(Tags::Player);
    player = hero;
    // Dropped before the new connection, so the former hero's death no longer reaches this object
    // and a repeated lookup does not leave two connections.
    onDie.Disconnect();
    health = hero ? hero->GetComponent<Util::Health>() : nullptr;
    animatorHandler = hero ? hero->GetComponent<Player::Definition::PlayerAnimatorHandler>() : nullptr;
    playeResetor = hero ? hero->GetComponent<Resetor>() : nullptr;
    if (Util::Health* h = health.Get()) onDie = h->OnDie.Connect([this] { HandleDeath(); });
}

void PlayerRespawner::OnCreate() {
    hospitalRespawnPosition = ServiceLocator::GetSceneObject(Tags::HospitalSpawnPosition);
    policeRespawnPosition = ServiceLocator::GetSceneObject(Tags::PoliceSpawnPosition);
    LookUpHero();
    // A handle already set is kept; the service lookup only fills an empty one.
    if (!panelsManager.Get()) panelsManager = ServiceLocator::Get<IPanels>(false);
    if (!crimeManager.Get()) crimeManager = ServiceLocator::Get<Player::CrimeManager>(false);
    // Optional: the music player brings it from the menu, and a city started on its own has none.
    if (Engine::GameObject* music = ServiceLocator::GetSceneObject(Tags::MusicPlayer, false))
        reklama = music->GetComponent<Reklamaa>();
}

void PlayerRespawner::HandleDeath() { showDeathScreenTimer.Run(ShowDeathScreenDelay); }

void PlayerRespawner::OnFrame() {
    // A hero replaced by the character selector: follow the new one (his death is the one that counts).
    if (Engine::GameObject* hero = player.Get(); !hero || !hero->ActiveInHierarchy() || !health.Get()) {
        // Tests for a hero first: LookUpHero with none would clear the handles, while this way
        // they stay until a new one is there.
        if (ServiceLocator::GetSceneObject(Tags::Player, false)) LookUpHero();
    }
    const Player::CrimeManager* crime = crimeManager.Get();
    // Busted() stays true until Respawn clears it, so without the Running() test the timer would
    // restart every frame and never finish.
    if (crime && crime->Busted() && !respawnTimer.Running()) respawnTimer.Run(RespawnDelay);
    if (showDeathScreenTimer.Done()) {
        // Stopped at once so that the panel and the pause come once per death, not on every later
        // frame.
        showDeathScreenTimer.Stop();
        respawnTimer.Run(RespawnDelay);
        if (IPanels* panels = panelsManager.Get()) panels->ShowPanel(GUI::PanelType::Dead);
        GetWorld().GetTime().SetTimeScale(0.0f);
    }
    if (respawnTimer.Done()) Respawn();
}

void PlayerRespawner::Respawn() {
    respawnTimer.Stop();
    // The new life owes nothing to the last one: a Dead panel still pending for it would stop the
    // game over a living hero.
    showDeathScreenTimer.Stop();
    ++respawnCount;
    ++reklamaCount;
    // The count goes on while there is no Reklamaa, so it can pass ReklamaEvery; hence >= and not
    // ==. It returns to zero only after a Reklam() call.
    if (Reklamaa* advert = reklama.Get(); advert && reklamaCount >= ReklamaEvery) {
        advert->Reklam();
        reklamaCount = 0;
    }
    Player::CrimeManager* crime = crimeManager.Get();
    // Remembered before the flag is cleared because it chooses the place below. Left set, the flag
    // would start another respawn on the next frame.
    const bool busted = crime && crime->Busted();
    if (busted) crime->SetBusted(false);
    Engine::GameObject* spawn = busted ? policeRespawnPosition.Get() : hospitalRespawnPosition.Get();
    if (Engine::GameObject* hero = player.Get()) {
        // Without a spawn point the hero comes back where he fell; the rest of the respawn still
        // happens.
        if (spawn) {
            const Engine::Transform& at = spawn->GetTransform();
            hero->GetTransform().SetPositionAndRotation(at.Position(), at.Rotation());
        }
        // Stops the motion of the last life from carrying the hero off the spawn point.
        if (auto* body = hero->GetComponent<Engine::Rigidbody>(); body && !body->IsKinematic()) {
            body->SetVelocity(Engine::Vec3(0.0f));
            body->SetAngularVelocity(Engine::Vec3(0.0f));
        }
    }
    if (Resetor* resetor = playeResetor.Get()) resetor->ResetStates();
    if (crime) crime->ResetStates();
    if (IPanels* panels = panelsManager.Get()) panels->ShowPanel(GUI::PanelType::Game);
    // Comes last so that listeners find the hero moved, the states reset and the Game panel
    // requested.
    AfterRespawn.Invoke();
}

}  // namespace App::Spawn
