/*
 * Turns a walker speed into a factor from 0 to 1; Run gives about 0.77.
 */
#include "game/core/NavmeshWalkerTypes.h"

namespace App::AI {

float NavmeshWalkerSpeedFactor(NavmeshWalkerSpeed speed) {
    switch (speed) {
        case NavmeshWalkerSpeed::Stand: return 0.0f;
        case NavmeshWalkerSpeed::Walk: return 0.5f;
        case NavmeshWalkerSpeed::Run: return 1.0f / 1.3f;
        case NavmeshWalkerSpeed::RunFast: return 1.0f;
    }
    // A value outside the enumeration stands still.
    return 0.0f;
}

}  // namespace App::AI
