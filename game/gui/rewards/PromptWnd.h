#pragma once
// One prompt window: a title, a text, and either three buttons (close, confirm, cancel) or none. A
// window without buttons closes itself: it stays fully visible for CloseDelay seconds of real time (the
// pause and the death screens do not hold it), then fades by fadeSpeed x 0.01 of opacity per frame and
// is hidden once the opacity is at or below FadedAlpha (about 18 frames at the default speed), when its
// end callback runs. A window closed by a button is hidden at once. Windows are created by
// PromptManager and reused, never destroyed by the game.
//
// Filling a window again replaces its texts and actions, and cancels whatever close it had pending: a
// window that now shows buttons stays until one is pressed, and a buttonless one starts its 1.5 s anew
// (the replaced prompt's end callback is dropped).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Label;
}  // namespace Engine

namespace Kovra {

class PromptWnd : public Engine::Component {
public:
    using Callback = std::function<void()>;
    static constexpr float CloseDelay = 1.5f;      // seconds of real time before a buttonless window fades
    static constexpr float FadedAlpha = 0.1f;      // the fade ends at or below this opacity
    static constexpr float FadeStepScale = 0.01f;  // opacity lost per frame = fadeSpeed x this

    float fadeSpeed = 5.0f;  // >= 0; 0 never fades
    Engine::Handle<Engine::CanvasGroup> thisGroup;
    bool isFading = false;
    Engine::Handle<Engine::Label> titleText, contentText;
    Engine::Handle<Engine::Button> CloseBtn, ConfirmBtn, CancleBtn;
    Engine::Handle<Engine::GameObject> videoImg;  // the video badge

    // Fills and shows the window (see the header comment). A press on confirm runs `callBack`, closes
    // the window, then runs `confirmCallBack`; `fadeEndCallBack` runs when a buttonless window has
    // faded out.
    void SetPrompt(const std::string& title, const std::string& content, bool hasBtn, Callback callBack,
                   Callback confirmCallBack, Callback fadeEndCallBack, bool hasVideo);
    // The fade-out without an end callback: hidden at once unless a fade is running.
    void Close();

    // Shown and not yet hidden (a fading window counts as shown).
    bool Shown() const;
    bool HasButtons() const { return hasButtons; }
    bool HasVideo() const { return hasVideoBadge; }
    bool CloseTimerPending() const { return closePending; }
    float Alpha() const;
    const std::string& Title() const;
    const std::string& Content() const;

    void OnCreate() override;
    void OnFrame() override;

private:
    void FadeStep();
    void Hide();

    bool hasButtons = false;
    bool hasVideoBadge = false;
    bool closePending = false;  // the buttonless close waits for closeAt
    bool fadeRunning = false;   // the fade-out loop runs (with or without isFading)
    float closeAt = 0.0f;       // real time of the world
    Callback fadeEnd;           // for the fade that follows the pending close, or the running one
};

}  // namespace Kovra
