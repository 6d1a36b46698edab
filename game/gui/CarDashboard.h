#pragma once
// The car dashboard of the vehicle panel: speed, gear, the rev counter's needle and the boost bar, each
// frame while the vehicle camera is on.
//
// The values come from the wheeled-car controller of the car the vehicle camera follows
// (Engine::VehicleController), read into a DashboardReading:
//   speed  the body's speed in km/h;
//   gear   the controller's gear + 1 going forward (1..noOfGears), 0 (reverse) while rolling backwards;
//          the controller shifts by itself, so the gearbox reads as automatic;
//   revs   the controller's revs (0..1) on a dial from 800 rpm at idle to 5300 rpm at the top of a gear,
//          where the needle reaches the end of its scale;
//   boost  the cars carry no boost: the bar is hidden.
// Cars without that controller (motorbikes, the helicopter) leave the dashboard as it was.
#include "game/gui/HudFormat.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
class Image;
class Label;
class VehicleController;
}  // namespace Engine

namespace App::GUI {

class VehicleCamera;

class CarDashboard : public Engine::Component {
public:
    static constexpr float IdleRPM = 800.0f;
    static constexpr float TopRPM = 5300.0f;

    Engine::Handle<Engine::Image> tachometerNeedle;
    Engine::Handle<Engine::Image> nitroBarInner;
    Engine::Handle<Engine::Label> speedText;
    Engine::Handle<Engine::Label> gearText;
    Engine::Handle<VehicleCamera> vehicleCamera;  // looked up when unset
    Engine::Handle<Engine::GameObject> nitroBar;  // the bar's frame, hidden for a car without boost

    void OnCreate() override;
    void OnFrame() override;
    // Writes a reading to the dial.
    void Show(const DashboardReading& reading);
    static DashboardReading Read(const Engine::VehicleController& car);
    const DashboardReading& LastReading() const { return last; }

private:
    DashboardReading last;
};

}  // namespace App::GUI
