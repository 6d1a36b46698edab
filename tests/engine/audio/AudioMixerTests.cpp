/*
 * Drives the mixer directly, without an audio device, and compares its output samples and voice
 * positions with hand-computed values. Mixers run at 1000 Hz, as do the clips unless a test says
 * otherwise, so at pitch 1 one output frame reads one clip sample. Voices are started with Play
 * and moved on by Mix, which also writes samples, or by Advance, which only moves time. The
 * distance curve is a plain function and is checked separately.
 */
#include "engine/audio/Attenuation.h"
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

using Engine::AudioClip;
using Engine::AudioMixer;
using Engine::VoiceParams;

namespace {

Engine::AudioClipPtr Constant(float value, size_t frames, int rate = 1000) {
    // With equal samples the output depends only on gains and on the number of voices, not on the
    // read position.
    return std::make_shared<AudioClip>("const", rate, std::vector<float>(frames, value));
}

Engine::AudioClipPtr Ramp(size_t frames, int rate = 1000) {
    std::vector<float> s(frames);
    // Sample i holds i / frames, so an output value tells which position was read; with 10 frames,
    // 0.3 means sample 3.
    for (size_t i = 0; i < frames; ++i) s[i] = static_cast<float>(i) / static_cast<float>(frames);
    return std::make_shared<AudioClip>("ramp", rate, std::move(s));
}

std::vector<float> MixFrames(AudioMixer& m, int frames) {
    // Output is interleaved stereo: frame f has its left sample at 2f and its right one at 2f + 1.
    std::vector<float> out(2 * static_cast<size_t>(frames));
    m.Mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(AudioMixer, GainsScaleEachChannel) {
    AudioMixer m(1000);
    VoiceParams p;
    p.gainLeft = 0.5f;
    p.gainRight = 0.25f;
    m.Play(Constant(0.8f, 100), p);
    auto out = MixFrames(m, 4);
    for (int f = 0; f < 4; ++f) {
        EXPECT_FLOAT_EQ(out[2 * f], 0.4f);
        EXPECT_FLOAT_EQ(out[2 * f + 1], 0.2f);
    }
}

TEST(AudioMixer, VoicesAddUpAndTheSumIsClamped) {
    AudioMixer m(1000);
    m.Play(Constant(0.3f, 100), {});
    m.Play(Constant(0.4f, 100), {});
    EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.7f);
    m.Play(Constant(0.9f, 100), {});
    // The sum would be 0.3 + 0.4 + 0.9 = 1.6 and is held at 1.0.
    EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 1.0f);
}

TEST(AudioMixer, OneShotEndsAfterItsLengthAtThePitchGiven) {
    struct Case {
        float pitch;
        int clipRate;
        int framesToEnd;  // output frames at 1000 Hz
    } const cases[] = {{1.0f, 1000, 100}, {2.0f, 1000, 50}, {0.5f, 1000, 200}, {1.0f, 2000, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioMixer m(1000);
        VoiceParams p;
        p.pitch = c.pitch;
        auto id = m.Play(Constant(0.5f, 100, c.clipRate), p);
        // Stopping one frame early checks both sides of the end, so an off-by-one in either
        // direction fails.
        m.Advance(c.framesToEnd - 1);
        EXPECT_TRUE(m.IsPlaying(id));
        m.Advance(1);
        EXPECT_FALSE(m.IsPlaying(id));
        // The id of a finished voice may still be queried and reports that it is not playing.
        EXPECT_FALSE(m.State(id).playing);
    }
}

TEST(AudioMixer, MixAndAdvanceAgreeOnPosition) {
    AudioMixer a(1000), b(1000);
    VoiceParams p;
    p.pitch = 1.5f;
    auto ia = a.Play(Ramp(1000), p);
    auto ib = b.Play(Ramp(1000), p);
    MixFrames(a, 123);
    b.Advance(123);
    EXPECT_NEAR(a.State(ia).position, b.State(ib).position, 1e-9);
    // 123 frames x 1.5 = 184.5. The position keeps its fraction; rounding it each frame would make
    // the pitch drift.
    EXPECT_NEAR(a.State(ia).position, 184.5, 1e-9);
}

TEST(AudioMixer, PitchReadsBetweenSamples) {
    AudioMixer m(1000);
    VoiceParams p;
    p.pitch = 0.5f;
    m.Play(Ramp(10), p);  // 0, 0.1, 0.2, ...
    auto out = MixFrames(m, 4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    // Index 2 is the left sample of frame 1, at clip position 0.5, halfway between 0 and 0.1.
    EXPECT_FLOAT_EQ(out[2], 0.05f);
    EXPECT_FLOAT_EQ(out[4], 0.1f);
    EXPECT_FLOAT_EQ(out[6], 0.15f);
}

TEST(AudioMixer, LoopWrapsAndStopSilences) {
    AudioMixer m(1000);
    VoiceParams p;
    p.loop = true;
    auto id = m.Play(Ramp(10), p);
    auto out = MixFrames(m, 25);
    EXPECT_FLOAT_EQ(out[2 * 10], 0.0f);  // back at the start
    // Frame 23 is in the third pass, at 23 - 20 = 3, and the ramp has 0.3 there.
    EXPECT_FLOAT_EQ(out[2 * 23], 0.3f);
    m.Advance(100000);
    EXPECT_TRUE(m.IsPlaying(id));
    m.Stop(id);
    EXPECT_FALSE(m.IsPlaying(id));
    EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.0f);
}

TEST(AudioMixer, BadParametersAreCleaned) {
    AudioMixer m(1000);
    VoiceParams p;
    p.gainLeft = -1.0f;
    // NaN fails every comparison, so a range check by itself may let it through; here it has to
    // come out as silence.
    p.gainRight = std::numeric_limits<float>::quiet_NaN();
    p.pitch = 100.0f;
    auto id = m.Play(Constant(0.5f, 100), p);
    EXPECT_EQ(m.State(id).params.gainLeft, 0.0f);
    EXPECT_EQ(m.State(id).params.gainRight, 0.0f);
    // Pitch is limited to 3, which bounds how fast a voice can read its clip.
    EXPECT_EQ(m.State(id).params.pitch, 3.0f);
    // An id of 0 means that no voice was started, here for a missing clip and below for one
    // without samples.
    EXPECT_EQ(m.Play(nullptr, {}), 0u);
    EXPECT_EQ(m.Play(std::make_shared<AudioClip>("empty", 1000, std::vector<float>{}), {}), 0u);
}

TEST(Attenuation, FollowsTheRolloffOnBothSidesOfEachDistance) {
    using Engine::AudioRolloff;
    struct Case {
        AudioRolloff rolloff;
        float distance;
        float gain;
    } const cases[] = {
        {AudioRolloff::Logarithmic, 0.0f, 1.0f},   {AudioRolloff::Logarithmic, 2.0f, 1.0f},
        {AudioRolloff::Logarithmic, 4.0f, 0.5f},   {AudioRolloff::Logarithmic, 20.0f, 0.1f},
        {AudioRolloff::Logarithmic, 40.0f, 0.05f}, {AudioRolloff::Logarithmic, 400.0f, 0.05f},  // held past max
        {AudioRolloff::Linear, 1.0f, 1.0f},        {AudioRolloff::Linear, 2.0f, 1.0f},
        {AudioRolloff::Linear, 21.0f, 0.5f},       {AudioRolloff::Linear, 39.9f, 0.1f / 38.0f},
        {AudioRolloff::Linear, 40.0f, 0.0f},       {AudioRolloff::Linear, 41.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // The distances are 2 and 40. Logarithmic gain is 2 / d, so 4 gives 0.5, and it stays at 2
        // / 40 = 0.05 beyond the maximum. Linear gain is (40 - d) / 38, so 21 gives 19 / 38 = 0.5,
        // and it reaches 0 at 40.
        EXPECT_NEAR(Engine::DistanceGain(c.distance, 2.0f, 40.0f, c.rolloff), c.gain, 1e-5f);
    }
    // An undefined distance gives silence, so no NaN gets into the mix.
    EXPECT_EQ(Engine::DistanceGain(std::numeric_limits<float>::quiet_NaN(), 2.0f, 40.0f, AudioRolloff::Linear), 0.0f);
}
