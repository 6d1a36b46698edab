/*
 * Builds a small world for each test, with a hero tagged as the player and a bar object, and ticks
 * it by hand to see that the bars mirror the hero's health and energy. The tests never hand the
 * hero to a bar: the bar picks it up during a tick, so the hero is tagged and given its component
 * before the first one. Values are then changed between ticks and read back after the next.
 */
#include "game/core/EnergyScript.h"
#include "game/core/Health.h"
#include "game/core/PlayerEnergyBar.h"
#include "game/core/PlayerHealthBar.h"
#include "game/core/Tags.h"

#include "engine/core/World.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
constexpr float Frame = 1.0f / 60.0f;
}

TEST(HealthBar, SliderFollowsAndLabelIsRewrittenOnlyOnChange) {
    App::Tags::DefineAll();
    World world;
    GameObject& hero = world.CreateObject("Hero");
    hero.SetTag(App::Tags::Player);
    auto& health = hero.AddComponent<App::Util::Health>();
    health.maxHealth = 300;
    GameObject& bar = world.CreateObject("HealthBar");
    auto& slider = bar.AddComponent<Slider>();
    auto& label = world.CreateObject("Text", &bar).AddComponent<Label>();
    auto& hb = bar.AddComponent<App::Player::PlayerHealthBar>();
    hb.label.Set(&label);
    world.Tick(Frame);
    EXPECT_EQ(hb.health.Get(), &health) << "bound to the hero when first run";
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    EXPECT_EQ(label.text, "300/300");

    // A bar that wrote its label on each tick would put "300/300" back here.
    label.text = "scribbled";
    world.Tick(Frame);
    EXPECT_EQ(label.text, "scribbled") << "nothing changed, nothing rewritten";

    health.ApplyDamage(100.7f);
    world.Tick(Frame);
    // The slider keeps the fraction that the label drops: 300 - 100.7 leaves 199.3.
    EXPECT_NEAR(slider.Value(), 199.3f / 300.0f, 1e-5f);
    EXPECT_EQ(label.text, "199/300") << "whole numbers by truncation";

    health.maxHealth = 0;  // a broken maximum shows an empty bar, not NaN
    world.Tick(Frame);
    EXPECT_EQ(slider.Value(), 0.0f);
}

TEST(EnergyBar, FillFollowsTheEnergyFraction) {
    App::Tags::DefineAll();
    World world;
    GameObject& hero = world.CreateObject("Hero");
    hero.SetTag(App::Tags::Player);
    auto& energy = hero.AddComponent<App::Util::EnergyScript>();
    // With recovery on, the tick after the drain would refill a little and spoil the 0.75.
    energy.recoverySpeed = 0.0f;
    GameObject& bar = world.CreateObject("EnergyBar");
    auto& image = bar.AddComponent<Image>();
    bar.AddComponent<App::Player::PlayerEnergyBar>();
    world.Tick(Frame);
    EXPECT_TRUE(image.filled);
    EXPECT_FLOAT_EQ(image.fillAmount, 1.0f);
    energy.ConsumeEnergy(0.25f);
    world.Tick(Frame);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.75f);
}
