#pragma once
// The dump entries of the police and the ambulance crews: for every person carrying a police or rescuer
// module, "objects/<name>/crew/{target,investigating,rescuing,arresting}" (the name of the body or
// skeleton he is after, or null); and "deaths/{bodies,skeletons}", the still valid entries of the
// scene's dead list as last rebuilt.
namespace App::AI {

// Registers the entries once per process (again replaces them).
void RegisterCrewStateDump();

}  // namespace App::AI
