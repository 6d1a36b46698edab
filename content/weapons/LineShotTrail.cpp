/*
 * Draw stretches the object's line renderer between two points and switches it on. OnFrame then
 * adds up frame time and switches it off once showTime is reached.
 */
#include "content/weapons/LineShotTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

namespace Content::Weapons {

void LineShotTrail::Draw(const Engine::Vec3& from, const Engine::Vec3& to) {
    auto* line = GetComponent<Engine::LineRenderer>();
    if (!line) return;
    line->positions = {from, to};
    line->SetEnabled(true);
    // A new shot while the line is still visible restarts the full showTime.
    shownFor = 0.0f;
}

void LineShotTrail::OnFrame() {
    auto* line = GetComponent<Engine::LineRenderer>();
    if (!line || !line->Enabled()) return;
    shownFor += GetTime().DeltaTime();
    if (shownFor >= showTime) line->SetEnabled(false);
}

}  // namespace Content::Weapons
