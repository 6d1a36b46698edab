/*
 * Turns game values into the HUD's texts, colours and indicator angles. The functions hold no
 * state and depend only on their arguments, so they can be called in any order. Amounts in
 * messages pass through FormatThousands, whose fractional overload rounds and then hands over to
 * the integer one. Where a float is converted to an integer, it is first brought into a range that
 * the integer type can hold.
 */
#include "game/gui/HudFormat.h"

#include <glm/geometric.hpp>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace App::GUI {

std::string FormatThousands(int64_t value) {
    // Work on the magnitude as unsigned so that the most negative value has one too.
    const bool negative = value < 0;
    // Unsigned subtraction wraps by definition: -1500 converts to 2^64 - 1500, and 0 minus that is
    // 1500.
    uint64_t magnitude = negative ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out.push_back('-');
    // The size of the first group, 1 to 3 digits. For 12500 it is 2, so the comma goes before
    // index 2; for 123456 it is 3, which avoids a leading comma.
    const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && i >= lead && (i - lead) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string FormatThousands(double value) {
    if (!std::isfinite(value)) return "0";
    // The limits lie just inside the int64 range of about 9.22e18, so llround has a representable
    // result. NaN has to be dealt with earlier, because clamping does not remove it.
    const double clamped = std::clamp(value, -9.0e18, 9.0e18);
    return FormatThousands(static_cast<int64_t>(std::llround(clamped)));
}

// The smaller amount is always subtracted from the larger, so the sign comes from the literal
// alone: 1000 to 2500 gives "+$1,500".
HudMessage MoneyMessage(int64_t previousMoney, int64_t currentMoney) {
    if (currentMoney > previousMoney) return {"+$" + FormatThousands(currentMoney - previousMoney), HudGreen};
    if (currentMoney < previousMoney) return {"-$" + FormatThousands(previousMoney - currentMoney), HudWhite};
    return {"", HudWhite};
}

HudMessage HealBoxMessage(float amount) {
    return {"+" + FormatThousands(static_cast<double>(amount)) + " health", HudGreen};
}

HudMessage ArmorMessage() { return {"+ armor", HudGreen}; }

HudMessage WeaponMessage(const std::string& gunName) { return {gunName, HudGreen}; }

HudMessage AmmoMessage(int64_t totalAmmo, const std::string& gunName) {
    return {"+" + FormatThousands(totalAmmo) + " ammo " + gunName, HudGreen};
}

std::string GunBarText(const std::string& gunName, int32_t ammo, int32_t reserve, bool flamethrower) {
    return flamethrower ? fmt::format("{} {}%/{}", gunName, ammo, reserve)
                        : fmt::format("{} {}/{}", gunName, ammo, reserve);
}

// An automatic shows a gear only above 1 km/h, so gear 1 at 0.5 km/h reads "N" and gear 0 at 5
// km/h reads "R". A manual ignores speed, and its neutral flag is tested first because gear 0
// would otherwise read as reverse.
GearLabel GearText(const DashboardReading& r) {
    if (r.automaticGear) {
        if (r.currentGear > 0 && r.vehicleSpeed > 1.0f) return {std::to_string(r.currentGear), HudGreen};
        if (r.vehicleSpeed > 1.0f) return {"R", HudRed};
        return {"N", HudWhite};
    }
    if (r.neutralGear) return {"N", HudWhite};
    if (r.currentGear != 0) return {std::to_string(r.currentGear), HudGreen};
    return {"R", HudRed};
}

std::string SpeedText(float speed) {
    if (!std::isfinite(speed)) return "0";
    return std::to_string(static_cast<int64_t>(std::trunc(std::clamp(speed, -1.0e9f, 1.0e9f))));
}

float NeedleAngle(float motorRPM) {
    // 0 rpm gives 175 degrees after the negation, 3500 rpm gives 0, and from 5300 rpm the needle
    // rests at -90. A reading that is not finite goes to the low stop, 180.
    const float v = std::isfinite(motorRPM) ? motorRPM / 20.0f - 175.0f : -180.0f;
    return -std::clamp(v, -180.0f, 90.0f);
}

bool TargetCursorShown(const Engine::Vec3& fromHero, float orthographicSize) {
    const float distance = glm::length(Engine::Vec2(fromHero.x, fromHero.z));
    // The factor brings the cursor in slightly before the edge: with a size of 100 it shows beyond
    // about 95.2.
    return distance * 1.05f > std::abs(orthographicSize);
}

float TargetCursorRoll(const Engine::Vec3& cameraForward, const Engine::Vec3& toTarget) {
    const Engine::Vec2 f(cameraForward.x, cameraForward.z), d(toTarget.x, toTarget.z);
    const float lf = glm::length(f), ld = glm::length(d);
    if (lf <= 1e-6f || ld <= 1e-6f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN. The length test
    // above has already ruled out a division by zero.
    const float cosine = std::clamp(glm::dot(f, d) / (lf * ld), -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 57.29578f;
    // World x is to the right of z: the target is to the right when the cross product's y is positive.
    const float cross = f.y * d.x - f.x * d.y;
    // With the camera facing +z and the target on +x, cross is 1 and the roll is -90.
    return cross < 0.0f ? angle : -angle;
}

double RoundHalfToEven(double value) {
    if (!std::isfinite(value)) return 0.0;
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1.0;
    // An exact half goes to the even neighbour, for negatives too: -2.5 has the floor -3, which is
    // odd, so the result is -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::string PercentText(int32_t multiplier, float value) {
    const float product = static_cast<float>(multiplier) * value;
    const double rounded = RoundHalfToEven(static_cast<double>(product));
    return fmt::format("{} %", static_cast<int64_t>(std::clamp(rounded, -9.0e18, 9.0e18)));
}

}  // namespace App::GUI
