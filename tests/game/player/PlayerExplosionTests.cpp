/*
 * Explodes a person by direct call and by the "Explode" message, and expects the same swap of
 * models.
 */
#include "game/player/PlayerExplosion.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

TEST(PlayerExplosion, SwapsTheNormalModelForTheBurntOneOnCallOrEvent) {
    for (const bool byMessage : {false, true}) {
        Engine::World world(1);
        Engine::GameObject& person = world.CreateObject("Person");
        Engine::GameObject& normal = world.CreateObject("Model", &person);
        Engine::GameObject& burnt = world.CreateObject("Burnt", &person);
        // Starts hidden, so its being active later must come from the explosion.
        burnt.SetActive(false);
        auto& explosion = person.AddComponent<App::Player::PlayerExplosion>();
        explosion.notBurnedGO = &normal;
        explosion.burnedGO = &burnt;
        world.Tick(1.0f / 60.0f);
        if (byMessage) person.SendMessage("Explode");
        else explosion.Explode();
        EXPECT_FALSE(normal.ActiveSelf());
        EXPECT_TRUE(burnt.ActiveSelf());
        // A character without models is left as it is.
        explosion.burnedGO = nullptr;
        explosion.notBurnedGO = nullptr;
        explosion.Explode();
    }
}
