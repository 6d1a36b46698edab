#pragma once
// Next to a Health: shows the blood pool for 3 s when it dies. Enabled only while the blood shows.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/DurationTimer.h"
#include "game/core/IResetable.h"

namespace App::Util {

class Health;

class DeathBloodManager : public Engine::Component, public App::Spawn::IResetable {
public:
    static constexpr float ShowSeconds = 3.0f;

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override { onDie.Disconnect(); }
    void ResetStates() override;

    Engine::Handle<Engine::GameObject> bloodObject;
    Engine::Handle<Health> health;
    DurationTimer hideBloodTimer;

private:
    void ShowBlood(bool show);
    Engine::Connection onDie;
};

}  // namespace App::Util
