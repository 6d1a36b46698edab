#pragma once
// A local date-time as the ad parameters store it, and the hour:minute of the working-time window.
#include "engine/platform/Clock.h"

#include <cstdint>

namespace Kovra::ADParam {

struct time_h_m {
    int32_t hour = 0;    // 0..23
    int32_t minute = 0;  // 0..59
};

// The weekday working-time window; ads are blocked inside it when the working-time block is on.
struct LimitStrategy {
    time_h_m start{7, 0};
    time_h_m end{19, 0};
};

struct SerializableDateTime {
    int32_t year = 1970;
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;

    static SerializableDateTime From(const Engine::LocalDateTime& local);
    Engine::LocalDateTime ToDateTime() const;
    // Unix seconds of this local date-time.
    int64_t ToUnixSeconds() const { return Engine::Clock::LocalToUnix(ToDateTime()); }
};

}  // namespace Kovra::ADParam
