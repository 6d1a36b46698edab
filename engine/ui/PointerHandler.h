#pragma once
// Components that take pointer events. The UI routes each event to the front-most hit object and from
// there up its parents to the first live handler that takes that kind of event: down and up go to the
// handler found at the press; click goes, on release, to the click handler found at the press if the
// pointer is still over it; drag starts once the pointer has moved `UiSystem::dragThreshold` pixels.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace Engine {

class UiSystem;

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};  // screen pixels, y up
    glm::vec2 delta{0.0f};     // since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};
    UiSystem* ui = nullptr;  // for converting positions into a rectangle's units
};

namespace PointerEvents {
constexpr uint8_t Down = 1, Up = 2, Click = 4, Drag = 8, All = 15;
}

class PointerHandler : public Component {
public:
    explicit PointerHandler(uint8_t events = PointerEvents::All) : takes(events) {}
    bool Takes(uint8_t kind) const { return (takes & kind) != 0; }

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}

protected:
    uint8_t takes;
};

// Pointer events as multicast events, for wiring a handler from outside (map dragging, zoom buttons).
class PointerEventsRelay : public PointerHandler {
public:
    Event<const PointerEventData&> PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag;
    void OnPointerDown(const PointerEventData& e) override { PointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { PointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { PointerClick.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { BeginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { Drag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { EndDrag.Invoke(e); }
};

}  // namespace Engine
