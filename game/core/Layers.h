#pragma once
// Physics layer numbers used by the scenes (0..31).
namespace App {

struct Layers {
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int Node = 8;
    static constexpr int Impact = 10;
    static constexpr int Player = 11;
    static constexpr int Enemy = 12;
    static constexpr int Climbable = 13;
    static constexpr int Ground = 20;

    static constexpr unsigned Mask(int layer) { return 1u << layer; }
};

}  // namespace App
