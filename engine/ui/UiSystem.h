#pragma once
// The user-interface system of a world: lays out every live canvas, answers hit tests, routes pointer
// events, and builds the draw list the renderer draws. It keeps no drawing state of its own, so it runs
// headless. Pointer positions are screen pixels with the origin at the lower-left corner, y up.
#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/InputTypes.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

#include <glm/mat3x3.hpp>

#include <map>
#include <vector>

namespace Engine {

class Canvas;
class Font;
class GameObject;
class PointerHandler;
class World;

class UiSystem : public WorldSystem {
public:
    static constexpr SystemOrder Order = SystemOrder::UserInterface;
    UiSystem() = default;
    static UiSystem& Of(World& world);

    void SetScreenSize(glm::vec2 pixels);
    glm::vec2 ScreenSize() const { return screen; }
    // The font labels use (default: Font::Default()).
    void SetFont(Font* newFont) { font = newFont; }
    Font& GetFont() const;

    float dragThreshold = 10.0f;  // pixels a pressed pointer moves before a drag begins

    // The front-most object under the point that catches the pointer (an image or label that is a raycast
    // target, or any pointer handler), or nullptr. Objects under a canvas group that does not block
    // raycasts are passed through.
    GameObject* HitTest(glm::vec2 screenPoint);
    bool IsOverUi(glm::vec2 screenPoint) { return HitTest(screenPoint) != nullptr; }
    // Converts a screen point into the object's own rectangle units; false when it is not laid out.
    bool ScreenToLocal(const GameObject& object, glm::vec2 screenPoint, glm::vec2& local, UiBox& box);
    // The object's rectangle corners on screen (lower-left, lower-right, upper-right, upper-left).
    bool ScreenCorners(const GameObject& object, std::array<glm::vec2, 4>& corners);

    void PointerDown(int pointerId, glm::vec2 position);
    void PointerMove(int pointerId, glm::vec2 position);
    void PointerUp(int pointerId, glm::vec2 position);
    void PointerCancel(int pointerId);  // ends a press without a click
    // Turns the kit's touches of this frame into pointer events (began = down, moved = move, ended = up,
    // canceled = cancel); the mouse's left button arrives this way as finger 0.
    void FeedTouches(const std::vector<Touch>& touches);
    // Whether a touch beginning here belongs to the interface rather than to an on-screen control
    // (something that catches the pointer and is not part of a TouchControlView).
    bool BlocksTouchAt(glm::vec2 screenPoint);

    UiDrawList BuildDrawList();

    // Live canvases register themselves (Canvas::OnEnable / OnDisable).
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    struct Node {
        GameObject* object = nullptr;
        glm::mat3 toScreen{1.0f};  // the object's local units -> screen pixels
        UiBox box;
        float alpha = 1.0f;
        bool blocks = true;
        glm::vec2 clipMin{-1e30f}, clipMax{1e30f};  // screen pixels
    };
    struct Pointer {
        Handle<PointerHandler> down, click, drag;
        bool dragging = false;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
    };
    void Layout();
    void Visit(const Node& n);
    Node CanvasNode(Canvas& canvas) const;
    Node ChildNode(GameObject& o, const Node& parent) const;
    void Decorate(Node& n) const;
    std::vector<Canvas*> RootCanvases();
    bool NodeOf(const GameObject& object, Node& out) const;
    PointerHandler* HandlerFor(GameObject* hit, uint8_t kind) const;
    bool IsHitTarget(const GameObject& o) const;
    void DrawNode(const Node& n, UiDrawList& list);

    glm::vec2 screen{1280.0f, 720.0f};
    Font* font = nullptr;
    std::vector<Node> nodes;  // rebuilt by every Layout(), back to front
    std::map<int, Pointer> pointers;
    std::vector<Handle<Canvas>> canvases;
};

}  // namespace Engine
