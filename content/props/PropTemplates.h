#pragma once
// Prop templates, one file each.
namespace Engine {
class TemplateRegistry;
}

namespace Content::Props {

inline constexpr const char* ParkedCarPath = "Props/ParkedCar";

// A parked car body that shots and blasts can push, damage and blow up (a stand-in target until the
// street cars carry their own damage).
void RegisterParkedCar(Engine::TemplateRegistry& templates);

}  // namespace Content::Props
