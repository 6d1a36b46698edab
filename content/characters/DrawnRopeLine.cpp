/*
 * Forwards the rope's visibility and its two end points to the LineRenderer on the same object,
 * looked up on each call. Without a renderer the setters do nothing and Shown reports false.
 */
#include "content/characters/DrawnRopeLine.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

namespace Content::Characters {

void DrawnRopeLine::Show(bool visible) {
    if (auto* line = GetComponent<Engine::LineRenderer>()) line->SetEnabled(visible);
}

bool DrawnRopeLine::Shown() const {
    auto* line = GetComponent<Engine::LineRenderer>();
    return line && line->Enabled();
}

void DrawnRopeLine::SetStart(const Engine::Vec3& start) {
    if (auto* line = GetComponent<Engine::LineRenderer>()) {
        // Two points are ensured before index 0 is written, so either end may be set first.
        line->SetPositionCount(2);
        line->SetPosition(0, start);
    }
}

void DrawnRopeLine::SetEnd(const Engine::Vec3& end) {
    if (auto* line = GetComponent<Engine::LineRenderer>()) {
        line->SetPositionCount(2);
        line->SetPosition(1, end);
    }
}

}  // namespace Content::Characters
