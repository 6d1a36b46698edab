#pragma once
// Short messages that rise from the object's rectangle and fade out ("+$250"). Each stays `stayTime`
// seconds of real time (pauses do not freeze them), fading over its last `fadeFraction`. Newer messages
// start below older ones.
#include "engine/core/Component.h"
#include "engine/ui/Graphics.h"

#include <string>
#include <vector>

namespace Engine {

class FloatingText : public Component {
public:
    struct Message {
        std::string text;
        Color color{1.0f};
        float stayTime = 1.5f;
        float age = 0.0f;
    };

    float fontSize = 28.0f;     // canvas units
    float riseSpeed = 40.0f;    // canvas units per second
    float fadeFraction = 0.3f;  // 0..1
    size_t maxMessages = 8;     // the oldest goes when a new one would exceed this

    void Add(std::string text, Color color, float stayTime = 1.5f);
    const std::vector<Message>& Messages() const { return messages; }
    // Opacity factor of a message now.
    float Opacity(const Message& m) const;

    void OnFrame() override;
    void OnDisable() override { messages.clear(); }

private:
    std::vector<Message> messages;
};

}  // namespace Engine
