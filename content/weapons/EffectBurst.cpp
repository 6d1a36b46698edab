/*
 * Splits each replay in two: OnEnable only rearms the state and shows the flash small, and the
 * next OnFrame fires the particles and sound. That frame and the later ones advance the flash
 * until it is hidden.
 */
#include "content/weapons/EffectBurst.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <vector>

namespace Content::Weapons {

void EffectBurst::OnEnable() {
    pending = true;
    shownFor = 0.0f;
    if (Engine::GameObject* flash = Owner().FindChild("Flash")) {
        flash->SetActive(true);
        flash->GetTransform().SetLocalScale(Engine::Vec3(flashScale * 0.3f));
    }
}

void EffectBurst::OnFrame() {
    if (pending) {
        pending = false;
        std::vector<Engine::ParticleSystem*> systems;
        Owner().GetComponentsInChildren(systems);
        for (Engine::ParticleSystem* p : systems) {
            // Drops particles left from the effect's previous use before the new burst.
            p->Clear();
            p->Emit(burstCount);
        }
        if (auto* source = GetComponent<Engine::AudioSource>(); source && sound) source->PlayOneShot(sound);
    }
    Engine::GameObject* flash = Owner().FindChild("Flash");
    if (!flash || !flash->ActiveSelf()) return;
    shownFor += GetTime().DeltaTime();
    if (shownFor >= flashTime) {
        flash->SetActive(false);
        return;
    }
    // Starts from the same 0.3 that OnEnable sets, so the size doesn't jump; halfway through
    // flashTime the factor is 0.3 + 0.7 x 0.5 = 0.65.
    const float grow = 0.3f + 0.7f * std::clamp(shownFor / std::max(0.001f, flashTime), 0.0f, 1.0f);
    flash->GetTransform().SetLocalScale(Engine::Vec3(flashScale * grow));
}

}  // namespace Content::Weapons
