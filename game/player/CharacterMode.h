#pragma once
// The hero's exclusive modes. Not a state machine: the running mode is recomputed from the mode
// components' own flags whenever it is needed (CharacterModesHandler::GetRunningMode).
namespace App::Player {

enum class CharacterMode {
    Default = 0,
    Uncontrolled = 1,
    Fight = 2,
    Gun = 3,
    Grenade = 4,
    Car = 5,
    Bike = 6,
    Bicycle = 7,
    Gyroboard = 8,
    Helicopter = 9,
    Climb = 10,
    Rope = 11,
    Fly = 12,
};

const char* CharacterModeName(CharacterMode mode);

}  // namespace App::Player
