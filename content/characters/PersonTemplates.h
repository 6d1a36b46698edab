#pragma once
// The city's people, one template file each: civilians, gangsters, policemen and rescuers.
namespace Engine {
class TemplateRegistry;
}

namespace Content::Characters {

inline constexpr const char* CivilianTemplatePath = "Characters/Civilian";
inline constexpr const char* GangsterTemplatePath = "Characters/Gangster";
inline constexpr const char* PolicemanTemplatePath = "Characters/Policeman";
inline constexpr const char* RescuerTemplatePath = "Characters/Rescuer";

// A civilian: Fearful or Brave (drawn anew each time he is taken from the pool), bare-handed, 100 hp.
void RegisterCivilian(Engine::TemplateRegistry& templates);
// A gangster: Brave, armed with a pistol, a revolver or a carbine (drawn on reset), 150 hp; killing him
// is a gangster's killing.
void RegisterGangster(Engine::TemplateRegistry& templates);
// A policeman: Policeman temperament, a pistol or a shotgun, 200 hp, a cap.
void RegisterPoliceman(Engine::TemplateRegistry& templates);
// A rescuer (paramedic): Fearful, bare-handed, 100 hp, in white.
void RegisterRescuer(Engine::TemplateRegistry& templates);

void RegisterPersonTemplates(Engine::TemplateRegistry& templates);

}  // namespace Content::Characters
