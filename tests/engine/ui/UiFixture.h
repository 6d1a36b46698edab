#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <string>

namespace Engine {

// A world with one canvas on a 1280x720 screen, so one canvas unit is one pixel.
struct UiFixture {
    World world;
    UiSystem& ui = UiSystem::Of(world);
    GameObject& canvasObject = world.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();

    UiFixture() {
        ui.SetScreenSize({1280.0f, 720.0f});
        world.FlushCreations();
    }

    // A fixed-size rectangle anchored at the parent's lower-left corner, pivot at its lower-left.
    UiRect& Box(GameObject& o, glm::vec2 at, glm::vec2 size) {
        UiRect& r = o.AddComponent<UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
        r.anchoredPosition = at;
        r.sizeDelta = size;
        return r;
    }
    GameObject& Child(std::string name, GameObject* parent = nullptr) {
        return world.CreateObject(std::move(name), parent ? parent : &canvasObject);
    }
};

}  // namespace Engine
