/*
 * Arms a short timer when a scene other than the two menus loads, and makes one request when it
 * runs out.
 */
#include "game/population/Reklamaa.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace App::Spawn {

void Reklamaa::OnCreate() {
    sceneLoaded = GetWorld().SceneLoaded.Connect([this](Engine::Scene& scene) {
        if (scene.Name() != "mainMenu" && scene.Name() != "Menu") afterSceneLoad.Run(SceneLoadedDelay);
    });
}

void Reklamaa::OnFrame() {
    if (!afterSceneLoad.Done()) return;
    afterSceneLoad.Stop();
    Reklam();
}

}  // namespace App::Spawn
