#pragma once
// The advert hook left on the music player: the respawner asks it for an advert every second respawn,
// and it asks itself 0.1 s after a city-like scene loads. The requests show nothing (the ads of the game
// go through the ad singleton); they are only counted.
#include "game/core/DurationTimer.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace App::Spawn {

class Reklamaa : public Engine::Component {
public:
    static constexpr float SceneLoadedDelay = 0.1f;  // s of game time after a scene other than the menus

    int requests = 0;  // Reklam, reklamaChar and reklamaFullScreen calls since creation

    void Reklam() { ++requests; }
    void reklamaChar() { ++requests; }
    void reklamaFullScreen() { ++requests; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override { sceneLoaded.Disconnect(); }

private:
    DurationTimer afterSceneLoad;
    Engine::Connection sceneLoaded;
};

}  // namespace App::Spawn
