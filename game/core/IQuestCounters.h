#pragma once
// The two quest counters that deaths in the street feed, as the population sees them. The quest manager
// implements it; until a scene has one, the callers find none in the service registry and skip the call.
#include "engine/core/Component.h"

namespace App {

class IQuestCounters : public Engine::Component {
public:
    // A gangster died in the street (counted once per death).
    virtual void pridateGang() = 0;
    // A policeman died in the street (counted once per death).
    virtual void pridateCop() = 0;
};

}  // namespace App
