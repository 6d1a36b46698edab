/*
 * Gives each direction its name as text; a value outside the enum reads "Center".
 */
#include "game/vehicles/WayMove.h"

namespace App::Vehicles {

const char* WayMoveName(WayMove move) {
    switch (move) {
        case WayMove::Center: return "Center";
        case WayMove::Right: return "Right";
        case WayMove::Left: return "Left";
    }
    return "Center";
}

}  // namespace App::Vehicles
