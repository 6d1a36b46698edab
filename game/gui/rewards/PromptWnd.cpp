/*
 * Runs a prompt window through waiting, fading and hiding, with three flags shared by its methods.
 * For a buttonless prompt SetPrompt sets isFading and closePending; OnFrame turns the elapsed
 * delay into fadeRunning, and FadeStep then lowers the opacity. isFading decides how a close
 * looks: gradual while it is set, immediate otherwise.
 */
#include "game/gui/rewards/PromptWnd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"

#include <utility>

namespace Kovra {

namespace {

// Title and Content return references, so their fallback has to outlive the call.
const std::string NoText;

void ShowObject(const Engine::Handle<Engine::Button>& button, bool on) {
    if (Engine::Button* b = button.Get()) b->Owner().SetActive(on);
}

}  // namespace

void PromptWnd::OnCreate() {
    // Cancel and close only close; confirm is filled by each prompt.
    for (Engine::Button* b : {CancleBtn.Get(), CloseBtn.Get()})
        if (b) b->onClick.Add([this] { Close(); });
}

void PromptWnd::SetPrompt(const std::string& title, const std::string& content, bool hasBtn, Callback callBack,
                          Callback confirmCallBack, Callback fadeEndCallBack, bool hasVideo) {
    if (Engine::Label* t = titleText.Get()) t->SetText(title);
    if (Engine::Label* c = contentText.Get()) c->SetText(content);
    hasButtons = hasBtn;
    hasVideoBadge = hasVideo;
    ShowObject(CloseBtn, hasBtn);
    ShowObject(ConfirmBtn, hasBtn);
    ShowObject(CancleBtn, hasBtn);
    if (Engine::GameObject* badge = videoImg.Get()) badge->SetActive(hasVideo);
    Owner().SetAsLastSibling();
    Owner().SetActive(true);
    if (Engine::CanvasGroup* g = thisGroup.Get()) g->alpha = 1.0f;

    // Whatever close the window had pending belongs to the prompt being replaced.
    closePending = false;
    fadeRunning = false;
    isFading = false;
    fadeEnd = nullptr;

    if (!hasBtn) {
        isFading = true;
        closePending = true;
        closeAt = GetTime().RealTime() + CloseDelay;
        fadeEnd = std::move(fadeEndCallBack);
        return;
    }
    if (Engine::Button* confirm = ConfirmBtn.Get()) {
        // Drops the listeners of the previous prompt, which would otherwise run as well. Empty
        // callbacks are not added, because calling an empty std::function throws.
        confirm->onClick.Clear();
        if (callBack) confirm->onClick.Add(std::move(callBack));
        confirm->onClick.Add([this] { Close(); });
        if (confirmCallBack) confirm->onClick.Add(std::move(confirmCallBack));
    }
}

// On a buttonless window this cuts the remaining delay short and starts the fade at once, without
// the end callback.
void PromptWnd::Close() {
    closePending = false;
    fadeEnd = nullptr;
    fadeRunning = true;
    if (!isFading) Hide();
}

void PromptWnd::OnFrame() {
    if (closePending && GetTime().RealTime() >= closeAt) {
        closePending = false;
        fadeRunning = true;
    }
    if (fadeRunning) FadeStep();
}

void PromptWnd::FadeStep() {
    if (!isFading) {
        Hide();
        return;
    }
    Engine::CanvasGroup* g = thisGroup.Get();
    // Without a canvas group the opacity counts as 0, so the fade ends at its first step.
    float alpha = g ? g->alpha : 0.0f;
    alpha -= fadeSpeed * FadeStepScale;
    if (g) g->alpha = alpha < 0.0f ? 0.0f : alpha;
    if (alpha <= FadedAlpha) {
        // Hidden in the next frame; the callback may fill this window again, which then stays.
        isFading = false;
        // Moved to a local first, so that a refill made inside the callback can store its own
        // fadeEnd without it being overwritten afterwards.
        Callback done = std::move(fadeEnd);
        fadeEnd = nullptr;
        if (done) done();
    }
}

void PromptWnd::Hide() {
    fadeRunning = false;
    closePending = false;
    isFading = false;
    fadeEnd = nullptr;
    Owner().SetActive(false);
}

bool PromptWnd::Shown() const { return Owner().ActiveSelf(); }

float PromptWnd::Alpha() const {
    const Engine::CanvasGroup* g = thisGroup.Get();
    return g ? g->alpha : 1.0f;
}

const std::string& PromptWnd::Title() const {
    const Engine::Label* t = titleText.Get();
    return t ? t->text : NoText;
}

const std::string& PromptWnd::Content() const {
    const Engine::Label* c = contentText.Get();
    return c ? c->text : NoText;
}

}  // namespace Kovra
