#pragma once
// A car-sized block with a body, tagged "Vehicle": something heavy that the console can spawn and set
// moving into people before the drivable cars exist ("spawn Vehicles/CrashTestBlock ...; velocity ...").
namespace Engine {
class GameObject;
class TemplateRegistry;
}  // namespace Engine

namespace Content::Vehicles {

inline constexpr const char* CrashTestBlockPath = "Vehicles/CrashTestBlock";

void BuildCrashTestBlock(Engine::GameObject& root);
void RegisterCrashTestBlock(Engine::TemplateRegistry& templates);

}  // namespace Content::Vehicles
