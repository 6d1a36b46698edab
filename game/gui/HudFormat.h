#pragma once
// The HUD's texts and the small geometry rules behind its indicators, as free functions so that the
// components stay thin and the rules can be checked without a scene.
#include "engine/core/MathUtil.h"
#include "engine/ui/Graphics.h"

#include <cstdint>
#include <string>

namespace App::GUI {

inline const Engine::Color HudGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline const Engine::Color HudWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const Engine::Color HudRed{1.0f, 0.0f, 0.0f, 1.0f};

// A whole number with its thousands separated by commas: 12500 -> "12,500", -1500 -> "-1,500".
std::string FormatThousands(int64_t value);
// A fractional amount as a whole number (halves away from zero), then as FormatThousands.
std::string FormatThousands(double value);

struct HudMessage {
    std::string text;  // empty: nothing to show
    Engine::Color color = HudGreen;
};

// What a save of the player shows for a money change: "+$250" in green for a gain, "-$1,500" in white
// for a loss, nothing when the money stayed the same.
HudMessage MoneyMessage(int64_t previousMoney, int64_t currentMoney);
HudMessage HealBoxMessage(float amount);  // "+150 health"
HudMessage ArmorMessage();                // "+ armor"
HudMessage WeaponMessage(const std::string& gunName);
HudMessage AmmoMessage(int64_t totalAmmo, const std::string& gunName);  // "+30 ammo Pistol"

// The money label: thousands separated, no currency sign.
inline std::string MoneyText(int64_t money) { return FormatThousands(money); }

// The gun bar: "脚" bare-handed, "{name} {ammo}/{reserve}", the flamethrower as "{name} {ammo}%/{reserve}".
inline constexpr const char* BareHandsText = "脚";
std::string GunBarText(const std::string& gunName, int32_t ammo, int32_t reserve, bool flamethrower);

// What the car dashboard reads off the car, in the units of the dial: speed in km/h, revolutions per
// minute, boost 0..100. The gear counts forward gears from 1; 0 is reverse.
struct DashboardReading {
    int currentGear = 0;
    float vehicleSpeed = 0.0f;  // km/h, >= 0
    bool automaticGear = true;
    bool neutralGear = false;  // manual gearbox only
    float motorRPM = 0.0f;
    float powerShift = 0.0f;  // 0..100
    bool hasBoost = false;    // the car carries a boost at all (its bar is hidden otherwise)
};

struct GearLabel {
    std::string text;
    Engine::Color color = HudWhite;
};
GearLabel GearText(const DashboardReading& r);
// The speed in whole km/h, truncated toward zero.
std::string SpeedText(float speed);
// The tachometer needle's rotation about the screen axis (degrees): -clamp(rpm / 20 - 175, -180, 90).
float NeedleAngle(float motorRPM);
// The boost bar's horizontal scale: boost / 100.
inline float BoostScale(float powerShift) { return powerShift / 100.0f; }

// The minimap's edge cursor is shown exactly when the target lies outside the minimap: the horizontal
// distance to it, times 1.05, exceeds the camera's orthographic size (taken as its absolute value).
bool TargetCursorShown(const Engine::Vec3& fromHero, float orthographicSize);
// The cursor's roll (degrees about the screen axis): the angle between the camera's forward direction and
// the direction to the target, both flattened to the ground; negative when the target lies to the
// camera's right or straight ahead, positive to its left; 0 when either has no length on the ground.
float TargetCursorRoll(const Engine::Vec3& cameraForward, const Engine::Vec3& toTarget);

// round(multiplier * value) with halves going to the even neighbour, then " %": 0.5 -> "0 %", 1.5 -> "2 %".
std::string PercentText(int32_t multiplier, float value);
double RoundHalfToEven(double value);

}  // namespace App::GUI
