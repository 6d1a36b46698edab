/*
 * Turns a typed local time into the engine clock's time and keeps it running. Parse checks the
 * text and fills the date fields, Inject sets the engine clock from them, and InjectedClockDriver
 * then adds whole seconds at the end of a frame. Describe prints whichever clock is in force. The
 * injected state lives in Engine::Clock, so the driver asks for it every frame and idles when
 * nothing is injected.
 */
#include "game/publisher/LocalClock.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace Kovra {

namespace {

// Moves an injected clock on with the world's real time.
class InjectedClockDriver : public Engine::WorldSystem {
public:
    static constexpr Engine::SystemOrder Order = Engine::SystemOrder::WallClock;
    explicit InjectedClockDriver(Engine::World& w) : world(&w) {}
    void Restart() { last = world->GetTime().RealTime(); }
    void EndOfFrame() override {
        if (!Engine::Clock::Injected()) return;
        // Whole seconds go to the clock and the fraction stays behind in last: at 12.7 with last
        // 10.5, 2 is added and last becomes 12.5, so 0.2 counts toward the next second.
        const double whole = std::floor(world->GetTime().RealTime() - last);
        if (whole >= 1.0) {
            Engine::Clock::Advance(static_cast<int64_t>(whole));
            last += whole;
        }
    }

private:
    Engine::World* world;
    double last = 0.0;
};

bool Field(std::string_view text, size_t at, size_t width, int lo, int hi, int& out) {
    if (at + width > text.size()) return false;
    // from_chars would take a minus sign, so every character has to be a digit first.
    for (size_t i = at; i < at + width; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    auto [end, err] = std::from_chars(text.data() + at, text.data() + at + width, out);
    return err == std::errc() && out >= lo && out <= hi;
}

}  // namespace

std::optional<Engine::LocalDateTime> LocalClock::Parse(std::string_view t) {
    Engine::LocalDateTime l;
    // The length is settled first because the fixed positions below are read without further
    // checks.
    if (t.size() != 16 && t.size() != 19) return std::nullopt;
    if (t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':') return std::nullopt;
    if (!Field(t, 0, 4, 1970, 9999, l.year) || !Field(t, 5, 2, 1, 12, l.month) || !Field(t, 8, 2, 1, 31, l.day) ||
        !Field(t, 11, 2, 0, 23, l.hour) || !Field(t, 14, 2, 0, 59, l.minute))
        return std::nullopt;
    if (t.size() == 19 && (t[16] != ':' || !Field(t, 17, 2, 0, 59, l.second))) return std::nullopt;
    return l;
}

bool LocalClock::Inject(Engine::World& world, std::string_view text) {
    std::optional<Engine::LocalDateTime> local = Parse(text);
    if (!local) {
        Engine::Log::Error("Clock '{}' is not a local time of the form 2026-12-23T06:59.", text);
        return false;
    }
    Engine::Clock::Inject(0, 0);  // so that the conversion below reads the fields as UTC
    Engine::Clock::Inject(Engine::Clock::LocalToUnix(*local), 0);
    // Restart drops the time since an earlier injection, which the driver would otherwise add to
    // the new one.
    world.GetOrAddSystem<InjectedClockDriver>(world).Restart();
    return true;
}

std::string LocalClock::Describe() {
    static constexpr const char* Days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    const Engine::LocalDateTime n = Engine::Clock::Now();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02} {}{}", n.year, n.month, n.day, n.hour, n.minute, n.second,
                       Days[static_cast<int>(n.weekday) % 7], Engine::Clock::Injected() ? " (injected)" : "");
}

}  // namespace Kovra
