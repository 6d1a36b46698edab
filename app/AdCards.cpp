/*
 * Builds three placeholder cards under one canvas and connects them to the world's store peer.
 * Install creates the objects and gives the peer a presenter, which turns a card request into
 * Show. A press on a card's button leads to Close, which hides that card. A video's callback waits
 * in videoFinished until Close, a newer video or the countdown in OnFrame takes it out and calls
 * it, so it is answered at most once. Banner and native requests are answered with false at once,
 * as they have nothing to wait for.
 */
#include "app/AdCards.h"

#include "engine/core/World.h"
#include "engine/platform/NativeBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UiRect.h"
#include "game/publisher/DesktopStorePeer.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <utility>

namespace App::Main {

namespace {

using Engine::GameObject;

// Position and sizeDelta are zero, so the anchors alone place the rect: min and max are fractions
// of the parent. {0.25, 0} to {0.75, 0.09} takes half the parent's width and 9% of its height.
GameObject& Box(Engine::World& world, GameObject& parent, const char* name, glm::vec2 min, glm::vec2 max,
                Engine::Color color) {
    GameObject& o = world.CreateObject(name, &parent);
    auto& r = o.AddComponent<Engine::UiRect>();
    r.SetAnchors(min, max);
    r.anchoredPosition = glm::vec2(0.0f);
    r.sizeDelta = glm::vec2(0.0f);
    auto& img = o.AddComponent<Engine::Image>();
    img.color = color;
    return o;
}

Engine::Label& Text(Engine::World& world, GameObject& parent, const std::string& text, glm::vec2 min, glm::vec2 max,
                    float size) {
    GameObject& o = world.CreateObject("Label", &parent);
    auto& r = o.AddComponent<Engine::UiRect>();
    r.SetAnchors(min, max);
    r.anchoredPosition = glm::vec2(0.0f);
    r.sizeDelta = glm::vec2(0.0f);
    auto& label = o.AddComponent<Engine::Label>();
    label.text = text;
    label.fontSize = size;
    label.color = Engine::Color(1.0f);
    label.alignment = Engine::TextAlignment::MiddleCenter;
    return label;
}

void CloseButton(Engine::World& world, GameObject& card, AdCardView& view, AdCardView::Kind kind, const char* text,
                 glm::vec2 min, glm::vec2 max) {
    GameObject& b = Box(world, card, "CloseButton", min, max, Engine::Color(0.8f, 0.2f, 0.2f, 0.95f));
    Text(world, b, text, {0.0f, 0.0f}, {1.0f, 1.0f}, 20.0f);
    // The click handler keeps a handle, not a reference: a click that comes after the view is gone
    // finds null and does nothing.
    Engine::Handle<AdCardView> self(view);
    b.AddComponent<Engine::Button>().onClick.Add([self, kind] {
        if (AdCardView* v = self.Get()) v->Close(kind);
    });
}

}  // namespace

void AdCardView::Install(Engine::World& world) {
    // The cards need a DesktopStorePeer to ask for them. With another kind of bridge the cast
    // gives null and nothing is created.
    auto* peer = dynamic_cast<Kovra::DesktopStorePeer*>(&Engine::NativeBridgeHost::Of(world).Bridge());
    if (!peer) return;
    GameObject& root = world.CreateObject("PlaceholderAds");
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.sortOrder = 1000;  // in front of the game's panels
    root.AddComponent<Engine::UiRect>();
    AdCardView& view = root.AddComponent<AdCardView>();

    const Engine::Color face(0.1f, 0.12f, 0.2f, 0.92f);
    GameObject& banner = Box(world, root, "BannerCard", {0.25f, 0.0f}, {0.75f, 0.09f}, face);
    Text(world, banner, "Placeholder ad · banner", {0.0f, 0.0f}, {0.85f, 1.0f}, 22.0f);
    CloseButton(world, banner, view, Kind::Banner, "X", {0.88f, 0.15f}, {0.98f, 0.85f});

    // A compact card at the left edge, under the map button: it comes every 30 s during play, so it must
    // not cover the hero, the road ahead or the controls.
    GameObject& native = Box(world, root, "NativeCard", {0.01f, 0.46f}, {0.21f, 0.66f}, face);
    Text(world, native, "Placeholder ad · native", {0.0f, 0.5f}, {1.0f, 0.9f}, 18.0f);
    CloseButton(world, native, view, Kind::Native, "Close", {0.25f, 0.1f}, {0.75f, 0.4f});

    GameObject& video = Box(world, root, "VideoCard", {0.2f, 0.2f}, {0.8f, 0.8f}, face);
    Text(world, video, "Placeholder ad · rewarded video", {0.0f, 0.6f}, {1.0f, 0.85f}, 32.0f);
    // Starts empty because OnFrame rewrites the text while a video is pending.
    view.videoCountdown = &Text(world, video, "", {0.0f, 0.35f}, {1.0f, 0.55f}, 26.0f);
    CloseButton(world, video, view, Kind::Video, "Skip (no reward)", {0.3f, 0.08f}, {0.7f, 0.22f});

    view.banner = &banner;
    view.native = &native;
    view.video = &video;
    // The cards stay hidden until Show. The view sits on the root, so hiding a card does not
    // switch off the object that carries the countdown.
    banner.SetActive(false);
    native.SetActive(false);
    video.SetActive(false);
    world.DontDestroyOnLoad(root);
    world.FlushCreations();

    Engine::Handle<AdCardView> self(view);
    peer->SetPresenter([self](const Kovra::DesktopStorePeer::Card& card, std::function<void(bool)> finished) {
        AdCardView* v = self.Get();
        if (!v) {
            // The view is gone, but the request still gets its answer, as not watched, so the peer
            // is not left waiting.
            finished(false);
            return;
        }
        using CK = Kovra::DesktopStorePeer::CardKind;
        v->Show(card.kind == CK::Video    ? Kind::Video
                : card.kind == CK::Banner ? Kind::Banner
                                          : Kind::Native,
                std::move(finished));
    });
}

void AdCardView::Show(Kind kind, std::function<void(bool)> finished) {
    switch (kind) {
        case Kind::Banner:
            if (GameObject* o = banner.Get()) o->SetActive(true);
            if (finished) finished(false);
            break;
        case Kind::Native:
            if (GameObject* o = native.Get()) o->SetActive(true);
            if (finished) finished(false);
            break;
        // The exchange stores the new callback before the old one is called, so the member already
        // belongs to the new video when outside code runs.
        case Kind::Video:
            // A new video replaces one still running: that one was not watched to the end.
            if (auto old = std::exchange(videoFinished, std::move(finished))) old(false);
            videoLeft = VideoSeconds;
            if (GameObject* o = native.Get()) o->SetActive(false);  // the video plays full screen
            if (GameObject* o = video.Get()) o->SetActive(true);
            break;
    }
}

void AdCardView::Close(Kind kind) {
    switch (kind) {
        case Kind::Banner:
            if (GameObject* o = banner.Get()) o->SetActive(false);
            break;
        case Kind::Native:
            if (GameObject* o = native.Get()) o->SetActive(false);
            break;
        case Kind::Video:
            if (GameObject* o = video.Get()) o->SetActive(false);
            // The card is hidden and the member emptied before the callback runs, so a second
            // press has nothing left to report.
            if (auto done = std::exchange(videoFinished, nullptr)) done(false);
            break;
    }
}

// The pending callback doubles as the "video is running" mark: without one the frame has nothing
// to do.
void AdCardView::OnFrame() {
    if (!videoFinished) return;
    videoLeft -= GetTime().UnscaledDeltaTime();
    // Rounded up, so 4.2 s left reads 5 and 0.3 s reads 1; max keeps an overshoot of the last
    // frame from showing a negative number.
    if (Engine::Label* l = videoCountdown.Get())
        l->text = fmt::format("Reward in {} s", static_cast<int>(std::ceil(std::max(videoLeft, 0.0f))));
    if (videoLeft > 0.0f) return;
    if (GameObject* o = video.Get()) o->SetActive(false);
    // Emptying the member first makes the next frame return at the top, so the reward is reported
    // once.
    if (auto done = std::exchange(videoFinished, nullptr)) done(true);
}

}  // namespace App::Main
