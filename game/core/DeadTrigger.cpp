/*
 * Forwards trigger enters to ReportEnter, which filters by tag and then kills through Health.
 */
#include "game/core/DeadTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Health.h"
#include "game/core/Tags.h"

void DeadTrigger::OnTriggerEnter(Engine::Collider& other) { ReportEnter(other); }

void DeadTrigger::ReportEnter(Engine::Component& otherCollider) {
    Engine::GameObject& o = otherCollider.Owner();
    if (!o.CompareTag(App::Tags::Player) && !o.CompareTag(App::Tags::Enemy)) return;
    // Only the collider's own object is searched; a tagged one without a Health is ignored.
    if (auto* h = o.GetComponent<App::Util::Health>()) h->Kill(0);
}
