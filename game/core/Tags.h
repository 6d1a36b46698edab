#pragma once
// Object tags the game compares with and searches for. Coin and GUI are lower case in the scenes.
namespace App {

struct Tags {
    static constexpr const char* Player = "Player";
    static constexpr const char* Enemy = "Enemy";
    static constexpr const char* Skeleton = "Skeleton";
    static constexpr const char* MainCamera = "MainCamera";
    static constexpr const char* CrossHair = "CrossHair";
    static constexpr const char* VirtualTarget = "VirtualTarget";
    static constexpr const char* GunLoad = "GunLoad";
    static constexpr const char* Vehicle = "Vehicle";
    static constexpr const char* VehicleCollider = "VehicleCollider";
    static constexpr const char* Bicycle = "Bicycle";
    static constexpr const char* BicycleCollider = "BicycleCollider";
    static constexpr const char* Gyroboard = "Gyroboard";
    static constexpr const char* GyroboardCollider = "GyroboardCollider";
    static constexpr const char* HandleTrigger = "HandleTrigger";
    static constexpr const char* HeliGroundCollider = "HeliGroundCollider";
    static constexpr const char* Money = "Money";
    static constexpr const char* HealBox = "HealBox";
    static constexpr const char* Armor = "Armor";
    static constexpr const char* Coin = "coin";
    static constexpr const char* HospitalSpawnPosition = "HospitalSpawnPosition";
    static constexpr const char* PoliceSpawnPosition = "PoliceSpawnPosition";
    static constexpr const char* PlayerInitPosition = "PlayerInitPosition";
    static constexpr const char* GUI = "gui";
    static constexpr const char* MusicPlayer = "MusicPlayer";
    static constexpr const char* PromptParent = "PromptParent";  // where prompt windows are created
    static constexpr const char* RagdollPart = "RagdollPart";
    static constexpr const char* Lamp = "Lamp";
    // No-climb trigger zones (climbing compares with the text directly).
    static constexpr const char* NotClimb = "notClimb";

    // Defines every tag above in the engine's tag table. Scenes and templates call it before they
    // assign tags; it is idempotent.
    static void DefineAll();
};

}  // namespace App
