#pragma once
// How a force or torque given to a Rigidbody changes its motion. Every mode is applied at the start of
// the next physics step (queued calls add up), with m the body's mass, I its inertia tensor and
// dt the step length (0.02 s):
//   Force          newtons (N·m for torques), spread over the step:   dv = F / m * dt,  dw = I^-1 * T * dt
//   Impulse        N·s (N·m·s), all at once:                          dv = J / m,       dw = I^-1 * L
//   VelocityChange m/s (rad/s), all at once, mass ignored:            dv = value
//   Acceleration   m/s² (rad/s²), spread over the step, mass ignored: dv = a * dt
// For torques in the two mass-ignoring modes the value is scaled by the inertia as if it were 1 kg·m²
// about each axis, i.e. dw = value (VelocityChange) or value * dt (Acceleration).
namespace Engine {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

}  // namespace Engine
