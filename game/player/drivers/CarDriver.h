#pragma once
// The car driver: the door-and-seat sequence of a car entry and exit, run each frame while running.
//   approach: slide onto the handle (3 m/s, 250 deg/s) until position and rotation match, then "UseCar"
//   OpenCarDoor   after 0.6: door toward +45 (driver) / -45 (passenger) degrees at 300 deg/s
//   ThrowOutDriver with onlyThrowOutDriver: Stop (the thief stays outside)
//   GetInCar      until 0.3: local rotation toward identity at 500 deg/s; then slide onto the seat
//   CloseCarDoorFromInside after 0.5: door closed at 250 deg/s
//   SittingInCar  seat bookkeeping once: driver, status, camera, "stolen", quest; release the door
//   GetOutOffCar  0.1..0.3: door open at 250 deg/s; after 0.3 slide onto the handle
//   CloseCarDoor  after 0.2: door closed at 250 deg/s; the hero's camera back to the follow rig
//   none of these and "UseCar" false: out (SetVehicled(false), AfterStop)
// The position match is decided in double precision with a tolerance of a few float steps at the
// handle's distance from the origin (a parented transform does not round-trip a float position exactly
// far from the origin), and the rotation match with |dot| so that q and -q count as one rotation.
#include "game/player/drivers/AbstractVehicleDriver.h"

#include "engine/core/MathUtil.h"

namespace App::Player {

class CarDriver : public AbstractVehicleDriver {
public:
    static constexpr float SlideSpeed = 3.0f;        // m/s
    static constexpr float SlideTurnSpeed = 250.0f;  // deg/s
    static constexpr float DoorOpenAngle = 45.0f;    // deg; the passenger door opens the other way

    Util::AnimatorEventBugFix doorEventBugFix{3};  // 0 close from inside, 1 close from outside, 2 open

    Vehicles::VehicleType GetVehicleType() const override { return Vehicles::VehicleType::Car; }
    const Util::AnimatorState* GetSittingState() const override;
    const Util::AnimatorState* GetThrowOutDriverState() const override;
    bool GetUseVehicleParameter() const override;
    void SetUseVehicleParameter(bool useVehicle) override;
    void ClearBeforeRun() override;

    void OnFrame() override;
    void OnMessage(std::string_view name, const Engine::MessageValue& value) override;
    void OnOpenDoor();
    void OnCloseDoor();

    // Position and rotation equal, as the approach decides it.
    static bool SamePlacement(const Engine::Vec3& a, const Engine::Quat& qa, const Engine::Vec3& b,
                              const Engine::Quat& qb);

private:
    // Slides the character toward `target` at the stated speeds; true once it stands there.
    bool SlideTo(const Engine::GameObject& target, float dt);
    void TurnDoor(float angle, float degreesPerSecond, float dt);
    void SeatBookkeeping();
};

}  // namespace App::Player
