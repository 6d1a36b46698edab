#pragma once
// The local clock as the ad limits read it, set by hand to try working hours and release dates:
// `--clock 2026-12-23T06:59` at start or `clock ...` in the console. An injected clock starts at the given
// local time (kept as if the device were on UTC) and runs on with the world's real time, in whole seconds.
#include "engine/platform/Clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class World;
}

namespace Kovra {

class LocalClock {
public:
    // "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS", every field in range; nullopt otherwise.
    static std::optional<Engine::LocalDateTime> Parse(std::string_view text);
    // False (logged) for a bad text.
    static bool Inject(Engine::World& world, std::string_view text);
    static void UseSystemClock() { Engine::Clock::Reset(); }
    // "2026-12-23T06:59:00 Wednesday (injected)".
    static std::string Describe();
};

}  // namespace Kovra
