#pragma once
// The publisher layer in the running game: the store peer that stands in for the device, the entry
// object with its bridge components and the ad singleton (both kept across scene loads), the payer of
// rewarded coins and the injectable local clock.
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class World;
}

namespace App::Main {

// Installs the desktop store peer: the file's scenario (docs/store-peer.md), or the built-in default
// when `peerFile` is empty. False (logged) when the file cannot be used.
bool InstallStorePeer(Engine::World& world, const std::string& peerFile);

// Builds the entry object and the ad singleton in the persistent scene (once per world), wires the
// coin payer to the player's save and registers the layer's state-dump entries. Call before the first
// scene loads, so that the entry's first run (the platform info, hence the store channel) comes before
// that of anything in the scene. The layer's console commands are registered with the others
// (app/DevConsole.cpp).
void StartPublisher(Engine::World& world);

// --clock: "2026-12-23T06:59" or "2026-12-23T06:59:30" (Kovra::LocalClock). False (logged) for a bad text.
bool InjectLocalClock(Engine::World& world, std::string_view text);

}  // namespace App::Main
