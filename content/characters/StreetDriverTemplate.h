#pragma once
// The person at the wheel of a street car ("Characters/StreetDriver"): the shared body with a handle
// sensor and a car driver, tagged "Enemy" on the Enemy layer. He sits in the car he is given
// (RunDirectlySitting) and, pulled out or sent out, stands where he lands. Street traffic seats one in
// every car it places; the pedestrians' templates take over once they carry their behaviour modules.
namespace Engine {
class TemplateRegistry;
}

namespace Content::Characters {

inline constexpr const char* StreetDriverTemplatePath = "Characters/StreetDriver";

void RegisterStreetDriver(Engine::TemplateRegistry& templates);

}  // namespace Content::Characters
