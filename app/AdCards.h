#pragma once
// The store peer's placeholder ads in the window: a banner strip at the bottom, a native card and a
// rewarded-video card in the middle, each clearly marked as a placeholder. Banner and native cards close
// with their button. The video card counts down VideoSeconds of real time (it runs while the game is
// paused); it reports "watched" only when the countdown reached 0, and "not watched" when it was closed
// early or replaced by another video. Headless runs install no cards: the peer answers without them.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <functional>

namespace Engine {
class Label;
class World;
}  // namespace Engine

namespace App::Main {

class AdCardView : public Engine::Component {
public:
    static constexpr float VideoSeconds = 5.0f;

    enum class Kind { Banner, Native, Video };

    // Builds the cards' canvas in the persistent scene and hands the presenter to the world's store peer
    // (when the bridge is one).
    static void Install(Engine::World& world);

    void Show(Kind kind, std::function<void(bool watched)> finished);
    void Close(Kind kind);  // the card's button
    void OnFrame() override;

    Engine::Handle<Engine::GameObject> banner, native, video;
    Engine::Handle<Engine::Label> videoCountdown;
    float videoLeft = 0.0f;  // seconds, real time

private:
    std::function<void(bool)> videoFinished;
};

}  // namespace App::Main
