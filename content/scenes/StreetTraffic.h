#pragma once
// Street traffic in the city until the vehicle spawner takes it over: the "Services/StreetTraffic"
// object places `count` cars of the catalogue on the road graph at its first frame, each with a
// civilian seated at the wheel by StreetVehicleAIModule::SeatIn (status AI), and watches them for the state dump (how
// long the worst car stood, whether any left the road, signal holds and releases, the longest queue).
//
// Everything about where street cars appear lives here, so a spawner can replace it as one piece.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Scene;
class World;
}  // namespace Engine

namespace App::Vehicles {
class AIVehicle;
class Node;
}  // namespace App::Vehicles

namespace Content::City {
struct CityLayout;
}

namespace Content::Scenes {

// Cars that drive the streets (no emergency vehicles), in the order the placement cycles through them.
extern const char* const StreetCarTemplates[];
extern const size_t StreetCarTemplateCount;

class StreetTraffic : public Engine::Component {
public:
    int count = 18;                 // cars placed at the first frame
    float minSpacing = 20.0f;       // metres between placed cars
    float clearOfVehicles = 12.0f;  // metres from any vehicle already standing there
    float laneOffset = 3.5f;        // metres right of the path line where a car starts
    // A car that has stood this long (not held by a running signal, not blocked by the hero standing at
    // its nose) is taken off and put back on a free spot of the graph out of the hero's sight, as a
    // spawner recycles vehicles. Junctions farther than 300 m from the hero keep their lights as they are,
    // so a car at such a red one counts as stuck.
    float recycleAfter = 20.0f;      // seconds
    float heroBlockDistance = 8.0f;  // metres: a car this near the hero (at its nose) is his to deal with
    float recycleDistance = 60.0f;   // metres from the hero where it is put back

    struct Watched {
        Engine::Handle<App::Vehicles::AIVehicle> ai;
        Engine::Vec3 lastPosition{0.0f};
        float driven = 0.0f;  // metres
        bool offRoad = false;
        bool held = false;  // a signal holds it (episode running)
        Engine::Vec3 heldAt{0.0f};
    };
    std::vector<Watched> cars;

    // Watch statistics since the scene loaded.
    float maxStuck = 0.0f;      // seconds, the longest any AI car stood within 2 m of one spot
    float worstOffRoad = 0.0f;  // metres beyond the kerb, the worst seen
    int offRoadCars = 0;        // cars that were ever beyond the kerb
    int signalHolds = 0;        // times a signal began holding a car
    int signalReleases = 0;     // holds that ended with the car driving on (10 m from where it stood)
    int maxQueue = 0;           // most cars standing behind one held car at once
    int recycled = 0;           // stuck cars put back on the graph

    void OnStart() override;
    void OnFrame() override;

    // Places up to n cars on free spots of the graph; returns how many. Spots nearer than `near` metres to
    // `around` come first when `around` is given.
    int PlaceCars(int n, const Engine::Vec3* around = nullptr);
    // One AI car of `templatePath` at a traffic point, `laneOffset` right of the path, facing towards the
    // next point (or the previous one), with a seated driver; none when the template or the point is bad.
    Engine::GameObject* SpawnCar(const std::string& templatePath, App::Vehicles::Node& node, bool towardsNext,
                                 const std::string& name);

    // Metres beyond the nearest kerb (0 on the carriageway or in a junction box).
    float OffRoadDistance(const Engine::Vec3& position) const;
    // Takes every placed car and its driver out and cancels the placement at the start; how many.
    int Clear();
    // Puts a stuck car back on a free spot far from the hero; false when there is none.
    bool Recycle(Watched& w);

private:
    void Watch();
    // Points inside paths clear of vehicles, the hero and each other, in random order (nearest first).
    std::vector<App::Vehicles::Node*> FreeSpots(const Engine::Vec3* around);
    bool Spot(App::Vehicles::Node& node, bool towardsNext, Engine::Vec3& at, Engine::Quat& facing) const;
    static void SetRoute(App::Vehicles::AIVehicle& ai, App::Vehicles::Node& node, bool towardsNext);
    const City::CityLayout* layout = nullptr;
    int spawned = 0;
    int frameCounter = 0;
};

// Adds the "Services/StreetTraffic" object (after the city and its graph were built).
void BuildStreetTraffic(Engine::Scene& scene, int count = 18);

// "traffic spawn [N]", "traffic car TEMPLATE PATH POINT next|previous [NAME]", "traffic debug on|off".
void RegisterTrafficCommands();
// "objects/<vehicle>/{node,brake,stuck,...}", "signals/<junction>/{phase,entrances}" and "traffic/...".
void RegisterTrafficStateDump();

}  // namespace Content::Scenes
