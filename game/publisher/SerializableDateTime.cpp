/*
 * Copies date-times field by field between the stored form and the engine's.
 */
#include "game/publisher/SerializableDateTime.h"

namespace Kovra::ADParam {

SerializableDateTime SerializableDateTime::From(const Engine::LocalDateTime& local) {
    return {local.year, local.month, local.day, local.hour, local.minute, local.second};
}

Engine::LocalDateTime SerializableDateTime::ToDateTime() const {
    // The weekday is not stored, so it keeps the default of LocalDateTime.
    Engine::LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

}  // namespace Kovra::ADParam
