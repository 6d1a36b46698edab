/*
 * Ages a list of timed messages by unscaled frame time, drops each one when its age reaches its
 * stay time, and works out its fade factor from the same two numbers.
 */
#include "engine/ui/FloatingText.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void FloatingText::Add(std::string text, Color color, float stayTime) {
    // NaN or infinity would never meet the age test in OnFrame; at 0 the message goes on the next
    // frame.
    if (!std::isfinite(stayTime) || stayTime <= 0.0f) stayTime = 0.0f;
    messages.push_back({std::move(text), color, stayTime, 0.0f});
    while (maxMessages > 0 && messages.size() > maxMessages) messages.erase(messages.begin());
}

float FloatingText::Opacity(const Message& m) const {
    if (m.stayTime <= 0.0f) return 0.0f;
    // With stayTime 1.5 and fadeFraction 0.3 the fade starts at age 1.05; at age 1.275 the factor
    // is 0.225 / 0.45 = 0.5.
    const float fadeStart = m.stayTime * (1.0f - std::clamp(fadeFraction, 0.0f, 1.0f));
    if (m.age <= fadeStart) return 1.0f;
    const float fadeLength = m.stayTime - fadeStart;
    return fadeLength > 0.0f ? std::clamp((m.stayTime - m.age) / fadeLength, 0.0f, 1.0f) : 0.0f;
}

void FloatingText::OnFrame() {
    const float dt = GetTime().UnscaledDeltaTime();
    for (Message& m : messages) m.age += dt;
    std::erase_if(messages, [](const Message& m) { return m.age >= m.stayTime; });
}

}  // namespace Engine
