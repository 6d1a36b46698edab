/*
 * Checks the synthesized clips against a table matched by position: each clip's name, length,
 * level and ending. The whole set is then synthesized twice and compared, so the generator must
 * give the same samples on each call.
 */
#include "engine/audio/PlaceholderClips.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PlaceholderClips, EachIsAudibleBoundedAndOfItsLength) {
    auto clips = Engine::SynthesizePlaceholderClips();
    // Row i describes clip i, so adding or reordering clips means changing this table in the same
    // order.
    struct Expect {
        const char* name;
        float seconds;
        bool loops;
    } const expected[] = {{"footstep", 0.12f, false}, {"punch", 0.25f, false}, {"gunshot", 0.6f, false},
                          {"explosion", 2.5f, false}, {"engine", 1.0f, true},  {"siren", 2.0f, true},
                          {"rotor", 1.0f, true},      {"water", 2.0f, true},   {"glass", 0.8f, false},
                          {"click", 0.03f, false}};
    // A fatal check, because the loop below indexes the table by clip number and would run past
    // its end if there were more clips than rows.
    ASSERT_EQ(clips.size(), std::size(expected));
    for (size_t i = 0; i < clips.size(); ++i) {
        const auto& c = *clips[i];
        const Expect& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(c.Name(), e.name);
        EXPECT_NEAR(c.Length(), e.seconds, 0.001f);
        double energy = 0.0;
        float peak = 0.0f;
        for (float x : c.Samples()) {
            ASSERT_TRUE(std::isfinite(x));
            energy += double(x) * x;
            peak = std::max(peak, std::fabs(x));
        }
        // The loudest sample must reach 0.9 in either direction, so quiet and loud recipes alike
        // end up at one level below full scale.
        EXPECT_NEAR(peak, 0.9f, 1e-4f);
        // Root mean square over the frames: in a long clip a lone spike could meet the peak check
        // and still fail this one.
        EXPECT_GT(std::sqrt(energy / c.Frames()), 0.02);
        const auto& s = c.Samples();
        if (e.loops) {
            // The jump from the last sample to the first is no bigger than the clip's usual steps.
            double maxStep = 0.0;
            for (size_t k = 1; k < s.size(); ++k) maxStep = std::max(maxStep, double(std::fabs(s[k] - s[k - 1])));
            EXPECT_LE(std::fabs(s.front() - s.back()), maxStep * 1.01);
        } else {
            EXPECT_LT(std::fabs(s.back()), 0.01f);  // no click at the end
        }
    }
}

TEST(PlaceholderClips, AreTheSameEveryRun) {
    auto a = Engine::SynthesizePlaceholderClips();
    auto b = Engine::SynthesizePlaceholderClips();
    // Samples are compared exactly, with no tolerance, so noise in a clip has to come from a
    // repeatable sequence.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->Samples(), b[i]->Samples()) << a[i]->Name();
}
