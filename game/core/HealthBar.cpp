/*
 * Polls the bound Health each frame, giving the slider a fraction and the label whole numbers.
 */
#include "game/core/HealthBar.h"

#include "engine/ui/Graphics.h"
#include "engine/ui/Slider.h"
#include "game/core/CustomExtensions.h"
#include "game/core/Health.h"

#include <fmt/format.h>

namespace App::Util {

void HealthBar::OnCreate() {
    if (!slider) slider.Set(CustomExtensions::GetComponentSafe<Engine::Slider>(*this));
}

void HealthBar::OnFrame() {
    Health* h = health.Get();
    if (!h) return;
    const float current = h->GetCurrentHealthNumeric();
    const float maximum = h->maxHealth;
    if (Engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(h->GetCurrentHealth());
    Engine::Label* l = label.Get();
    // Both cached values start at -1, so the first frame with a Health normally writes the text.
    if (l && (current != lastHealth || maximum != lastMaxHealth)) {
        // The casts cut off decimals: 0.6 of 500 reads "0/500" though the owner still lives.
        l->SetText(fmt::format("{}/{}", static_cast<long long>(current), static_cast<long long>(maximum)));
        lastHealth = current;
        lastMaxHealth = maximum;
    }
}

}  // namespace App::Util
