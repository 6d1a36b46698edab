#pragma once
// The device quality level: the integer preference "Quality" (0 low, 1 medium, 2 high), written by the
// options panel's density buttons, the --quality flag and the `quality` console command. Population sizes,
// spawn and clear distances and far-traffic update rates follow it; the spawners read it at every check.
//
// The population scale (--population N) multiplies the spawners' counts for benchmarks and soak runs. It
// belongs to the process, is never stored, and is 1 unless a run asks for more.
namespace App {

struct Quality {
    static constexpr const char* Key = "Quality";
    static constexpr int Low = 0;
    static constexpr int Medium = 1;
    static constexpr int High = 2;

    // The stored level; 0 (low) when never stored. Other stored numbers are returned as they are: the
    // spawners keep their defaults for them.
    static int Read();
    // Stores the level as the options panel does (committed with the frame).
    static void Store(int level);
    // Whether `level` is one the options offer (0..2).
    static bool IsKnownLevel(int level) { return level >= Low && level <= High; }

    static constexpr int MaxPopulationScale = 100;
    // [Limit: 1..MaxPopulationScale] the factor on the spawners' counts; 1 = as the level says.
    static int PopulationScale();
    // Clamped to 1..MaxPopulationScale.
    static void SetPopulationScale(int scale);
};

}  // namespace App
