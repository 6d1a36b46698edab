#pragma once
// The tap-to-fill treasure chest: every tap on `open_` adds 40..59 units to the handle's width, the
// handle drains by 0.15 units every frame (not per second: the drain follows the frame rate), and the
// first tap once the width has reached 0.7 of the bar's width asks for a rewarded video of 1000 coins
// and hides the chest for the rest of the scene, whatever the video's outcome. The chest is offered only
// when the ad scheduler allows it (ADSDK::CanOpenTreasure); without the ad singleton it stays hidden.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
class GameObject;
class UiRect;
}  // namespace Engine

namespace Kovra {

class Treasure : public Engine::Component {
public:
    static constexpr const char* ChestName = "Treasure";  // looked up when no chest is assigned
    static constexpr float FillToOpen = 0.7f;             // of the bar's width
    static constexpr int MinTapGain = 40;                 // units added per tap, 40..59
    static constexpr int MaxTapGain = 59;
    static constexpr float DrainPerFrame = 0.15f;  // units

    Engine::Handle<Engine::UiRect> slider;          // the bar's background; its width sets maxWidth
    Engine::Handle<Engine::UiRect> hander;          // the filling handle, left-anchored in the bar
    Engine::Handle<Engine::Button> open_;           // the tap button
    float maxWidth = 0.0f;                          // units, set at the first run
    Engine::Handle<Engine::GameObject> treasureGO;  // the chest; none: the active object named "Treasure"

    void OnStart() override;
    void OnFrame() override;
    // One tap on `open_`.
    void Tap();

    float Width() const;
    bool Opened() const { return opened; }

private:
    void SetWidth(float width);
    bool opened = false;
};

}  // namespace Kovra
