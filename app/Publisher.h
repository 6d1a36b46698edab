#pragma once
// The publisher layer in the running game: the store peer that stands in for the device, the entry
// object with its bridge components and the ad singleton (both kept across scene loads), the payer of
// rewarded coins, the injectable local clock, and the console commands of the layer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class World;
}

namespace App::Main {

// Installs the desktop store peer: the file's scenario (docs/store-peer.md), or the built-in default
// when `peerFile` is empty. False (logged) when the file cannot be used.
bool InstallStorePeer(Engine::World& world, const std::string& peerFile);

// Builds the entry object and the ad singleton in the persistent scene (once per world), wires the
// coin payer to the player's save and registers the layer's state-dump entries. Call after the first
// scene has loaded.
void StartPublisher(Engine::World& world);

// "2026-12-23T06:59" or "2026-12-23T06:59:30": the local clock then starts at that moment (as if the
// device were on UTC) and runs on with the world's real time. False (logged) for a bad text.
bool InjectLocalClock(Engine::World& world, std::string_view text);

// The layer's console commands; `words` excludes the command name. Each writes one line of answer to
// `reply` and answers false (with the reason in `reply`) for bad arguments.
//   ad banner | ad native Other|Pause|Result | ad reward
//   peer send ID CODE
//   clock [YYYY-MM-DDTHH:MM[:SS] | system]
bool AdCommand(Engine::World& world, const std::vector<std::string>& words, std::string& reply);
bool PeerCommand(Engine::World& world, const std::vector<std::string>& words, std::string& reply);
bool ClockCommand(Engine::World& world, const std::vector<std::string>& words, std::string& reply);

}  // namespace App::Main
