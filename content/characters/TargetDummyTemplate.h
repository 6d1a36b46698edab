#pragma once
// A standing humanoid with Health for shooting practice and scenarios ("Characters/TargetDummy"):
// tagged "Enemy" on the Enemy layer, 1000 hit points, no behaviour of its own.
namespace Engine {
class TemplateRegistry;
}

namespace Content::Characters {

inline constexpr const char* TargetDummyTemplatePath = "Characters/TargetDummy";

void RegisterTargetDummy(Engine::TemplateRegistry& templates);

}  // namespace Content::Characters
