#pragma once
// The kind of job target the minimap points to.
#include <cstdint>

namespace App::GUI {

enum class TargetCursorType : int32_t { None = 0, Taxi = 1, Fire = 2, Ambulance = 3 };

const char* TargetCursorTypeName(TargetCursorType type);

}  // namespace App::GUI
