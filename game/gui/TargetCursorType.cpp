/*
 * Maps each target kind to its name as a string literal; a value outside the enumeration gives
 * "None" too.
 */
#include "game/gui/TargetCursorType.h"

namespace App::GUI {

const char* TargetCursorTypeName(TargetCursorType type) {
    switch (type) {
        case TargetCursorType::None: return "None";
        case TargetCursorType::Taxi: return "Taxi";
        case TargetCursorType::Fire: return "Fire";
        case TargetCursorType::Ambulance: return "Ambulance";
    }
    return "None";
}

}  // namespace App::GUI
