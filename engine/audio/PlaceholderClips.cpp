/*
 * Synthesises a fixed set of sound clips from sines, filtered noise and decay envelopes, and
 * registers them in the clip library. Each generator fills a buffer sample by sample, adding
 * layers at free relative weights, and passes it to Finish, which sets the final level and wraps
 * it in a clip. One-shots fade their tail before that, while loops must instead meet their own
 * start. Noise seeds are constants, so repeated runs draw the same sequence.
 */
#include "engine/audio/PlaceholderClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Engine {

namespace {

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

// Small deterministic noise source (xorshift32), values in [-1, 1].
class Noise {
public:
    // Xorshift never leaves state zero, so a zero seed is replaced by 1.
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state;
};

// One-pole low-pass; cutoff in Hz.
class LowPass {
public:
    // The factor is the share of the gap to the input closed per sample: 900 Hz at 44100 Hz gives
    // about 0.12.
    LowPass(float cutoff, int rate) : a(1.0f - std::exp(-TwoPi * cutoff / static_cast<float>(rate))) {}
    float operator()(float x) { return y += a * (x - y); }
    // Keeps the filter's output value, so the cutoff can move on every sample without a jump.
    void SetCutoff(float cutoff, int rate) { a = 1.0f - std::exp(-TwoPi * cutoff / static_cast<float>(rate)); }

private:
    float a;
    float y = 0.0f;
};

std::vector<float> Buffer(float seconds, int rate) { return std::vector<float>(static_cast<size_t>(seconds * rate)); }

// Rises in a straight line to 1 at the end of the attack, then falls to about 37% after each
// further decay time, both in seconds. With a zero attack the first branch is never taken for t >=
// 0, so nothing is divided by zero.
float Env(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

AudioClipPtr Finish(const char* name, int rate, std::vector<float> s) {
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    // A silent buffer stays as it is, which avoids dividing by zero. Otherwise a peak of 1.8, for
    // example, halves every sample.
    if (peak > 0.0f)
        for (float& x : s) x *= 0.9f / peak;
    return std::make_shared<AudioClip>(name, rate, std::move(s));
}

// Fades a one-shot's last milliseconds to zero so that it never ends on a click.
void FadeTail(std::vector<float>& s, int rate, float seconds = 0.01f) {
    // A buffer shorter than the fade is faded over its whole length.
    const size_t n = std::min(s.size(), static_cast<size_t>(seconds * rate));
    // Runs backwards from the end: the last sample is multiplied by 0 and earlier ones by steadily
    // more.
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

AudioClipPtr Footstep(int rate) {
    auto s = Buffer(0.12f, rate);
    Noise noise(11);
    LowPass lp(900.0f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // A noise scrape over a 90 Hz thud; their sum may exceed 1 because Finish rescales it.
        s[i] = lp(noise.Next()) * Env(t, 0.003f, 0.025f) + 0.6f * std::sin(TwoPi * 90.0f * t) * Env(t, 0.002f, 0.03f);
    }
    FadeTail(s, rate);
    return Finish(PlaceholderClip::Footstep, rate, std::move(s));
}

AudioClipPtr Punch(int rate) {
    auto s = Buffer(0.25f, rate);
    Noise noise(23);
    LowPass lp(2500.0f, rate);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float f = 50.0f + 100.0f * std::exp(-t / 0.04f);  // thump sweeping down
        // The phase is summed step by step because the frequency changes. Computing sin(TwoPi * f
        // * t) from the current f would bend the pitch beyond the intended sweep from 150 Hz
        // towards 50 Hz.
        phase += TwoPi * f / rate;
        s[i] = std::sin(phase) * Env(t, 0.002f, 0.06f) + 0.7f * lp(noise.Next()) * Env(t, 0.001f, 0.015f);
    }
    FadeTail(s, rate);
    return Finish(PlaceholderClip::Punch, rate, std::move(s));
}

AudioClipPtr Gunshot(int rate) {
    auto s = Buffer(0.6f, rate);
    Noise noise(37);
    LowPass lp(8000.0f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // The cutoff drops from 7600 Hz towards 600 Hz, so the blast starts bright and turns dull.
        lp.SetCutoff(600.0f + 7000.0f * std::exp(-t / 0.05f), rate);
        s[i] = lp(noise.Next()) * Env(t, 0.0005f, 0.08f) + 0.5f * std::sin(TwoPi * 60.0f * t) * Env(t, 0.001f, 0.15f);
    }
    FadeTail(s, rate, 0.03f);
    return Finish(PlaceholderClip::Gunshot, rate, std::move(s));
}

AudioClipPtr Explosion(int rate) {
    auto s = Buffer(2.5f, rate);
    Noise noise(41);
    LowPass crack(5000.0f, rate);
    LowPass body(300.0f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float n = noise.Next();
        // Both filters take the same noise value. The 300 Hz one lets little of it through, hence
        // its larger weight.
        s[i] = 0.5f * crack(n) * Env(t, 0.001f, 0.05f) + 2.5f * body(n) * Env(t, 0.01f, 0.7f) +
               0.4f * std::sin(TwoPi * 38.0f * t) * Env(t, 0.02f, 0.5f);
    }
    FadeTail(s, rate, 0.2f);
    return Finish(PlaceholderClip::Explosion, rate, std::move(s));
}

// Loops are built from whole cycles of their frequencies (or cross-faded) so that they join seamlessly.
AudioClipPtr EngineLoop(int rate) {
    auto s = Buffer(1.0f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // The 8 Hz throb and the multiples of 40 Hz below all complete whole cycles in the
        // one-second buffer; a fractional frequency would break the join.
        const float firing = 0.75f + 0.25f * std::sin(TwoPi * 8.0f * t);
        float x = 0.0f;
        const float amps[] = {1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f};
        for (int h = 0; h < 6; ++h) x += amps[h] * std::sin(TwoPi * 40.0f * static_cast<float>(h + 1) * t);
        // tanh squashes the summed harmonics into -1..1 for a rougher tone, and being applied per
        // sample it leaves the period unchanged.
        s[i] = std::tanh(1.5f * x) * firing;
    }
    return Finish(PlaceholderClip::Engine, rate, std::move(s));
}

AudioClipPtr Siren(int rate) {
    auto s = Buffer(2.0f, rate);
    // Summed in double because the rounding errors of 88,200 steps at 44100 Hz would build up in a
    // float and shift the point where the loop joins.
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // 900 Hz +- 350 Hz over the 2 s period: the phase covers exactly 1800 cycles per loop.
        const double f = 900.0 + 350.0 * std::sin(2.0 * std::numbers::pi * t / 2.0);
        const float p = static_cast<float>(phase);
        s[i] = std::sin(p) + 0.3f * std::sin(3.0f * p) + 0.12f * std::sin(5.0f * p);
        phase += 2.0 * std::numbers::pi * f / rate;
    }
    return Finish(PlaceholderClip::Siren, rate, std::move(s));
}

AudioClipPtr Rotor(int rate) {
    auto s = Buffer(1.0f, rate);
    Noise noise(53);
    LowPass lp(400.0f, rate);
    std::vector<float> thump(static_cast<size_t>(0.08f * rate));
    for (size_t i = 0; i < thump.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // The linear factor brings the thump down to almost nothing at 0.08 s, so it stops without
        // a step.
        thump[i] = lp(noise.Next()) * 4.0f * Env(t, 0.005f, 0.02f) * (1.0f - t / 0.08f);
    }
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.25f * std::sin(TwoPi * 18.0f * static_cast<float>(i) / rate);
    for (int beat = 0; beat < 6; ++beat) {  // six blade passes a second
        // At 44100 Hz the beats start at 0, 7350, 14700 and so on. The last starts at 36750 and
        // its 3528 samples end before the buffer does, so no thump is cut at the join.
        const size_t start = static_cast<size_t>(beat) * s.size() / 6;
        for (size_t i = 0; i < thump.size() && start + i < s.size(); ++i) s[start + i] += thump[i];
    }
    return Finish(PlaceholderClip::Rotor, rate, std::move(s));
}

AudioClipPtr Water(int rate) {
    const size_t n = static_cast<size_t>(2.0f * rate);
    const size_t fade = static_cast<size_t>(0.2f * rate);
    std::vector<float> raw(n + fade);
    Noise noise(67);
    LowPass lp(1200.0f, rate);
    LowPass wobble(3.0f, rate);
    // The 3 Hz filter turns noise into a slow drift that swells the level around 0.7.
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = lp(noise.Next()) * (0.7f + 3.0f * wobble(noise.Next()));
    // Cross-fade the extra tail into the head: the loop's end runs on into its start.
    std::vector<float> s(raw.begin(), raw.begin() + static_cast<long>(n));
    for (size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 the result is raw[n], the sample that follows the loop's last one, raw[n - 1].
        // By the end of the fade it is nearly all raw[i], so it runs smoothly into the untouched
        // part.
        s[i] = raw[i] * w + raw[n + i] * (1.0f - w);
    }
    return Finish(PlaceholderClip::Water, rate, std::move(s));
}

AudioClipPtr Glass(int rate) {
    auto s = Buffer(0.8f, rate);
    Noise noise(71);
    LowPass hp(3000.0f, rate);  // noise minus its low-pass: the bright crack
    // Each row is frequency in Hz, weight and decay in seconds; the higher partials die away
    // sooner.
    const float partials[][3] = {{2300.0f, 1.0f, 0.25f},
                                 {3130.0f, 0.8f, 0.18f},
                                 {4710.0f, 0.6f, 0.12f},
                                 {6220.0f, 0.45f, 0.09f},
                                 {7900.0f, 0.3f, 0.06f}};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float n = noise.Next();
        float x = (n - hp(n)) * Env(t, 0.0005f, 0.02f);
        for (auto& p : partials) x += 0.3f * p[1] * std::sin(TwoPi * p[0] * t) * Env(t, 0.001f, p[2]);
        // Falling shards: a few late pings.
        for (float at : {0.18f, 0.31f, 0.47f}) {
            // Time counts from the ping's own start, so its sine begins at zero and comes in
            // without a step.
            if (t >= at) x += 0.15f * std::sin(TwoPi * 5200.0f * (t - at)) * std::exp(-(t - at) / 0.03f);
        }
        s[i] = x;
    }
    FadeTail(s, rate, 0.05f);
    return Finish(PlaceholderClip::Glass, rate, std::move(s));
}

AudioClipPtr Click(int rate) {
    auto s = Buffer(0.03f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        s[i] = std::sin(TwoPi * 2000.0f * t) * Env(t, 0.0005f, 0.004f);
    }
    FadeTail(s, rate, 0.005f);
    return Finish(PlaceholderClip::Click, rate, std::move(s));
}

}  // namespace

std::vector<AudioClipPtr> SynthesizePlaceholderClips(int rate) {
    // Low, zero and negative rates fall back to the default, so the clips may carry a different
    // rate from the one asked for.
    if (rate < 8000) rate = PlaceholderSampleRate;
    return {Footstep(rate), Punch(rate), Gunshot(rate), Explosion(rate), EngineLoop(rate),
            Siren(rate),    Rotor(rate), Water(rate),   Glass(rate),     Click(rate)};
}

void RegisterPlaceholderClips() {
    for (AudioClipPtr& c : SynthesizePlaceholderClips()) AudioClipLibrary::Register(std::move(c));
}

float EngineLoopPitch(float revs) {
    // Non-finite revs count as idle. Half revs give a pitch of 1.4.
    const float r = std::isfinite(revs) ? std::clamp(revs, 0.0f, 1.0f) : 0.0f;
    return 0.6f + 1.6f * r;
}

AudioClipPtr FindOrRegisterClip(const std::string& name, const std::function<std::vector<float>()>& make) {
    if (AudioClipPtr c = AudioClipLibrary::Find(name)) return c;
    // These samples do not pass through Finish or FadeTail, so make has to set its own level and
    // ending.
    auto clip = std::make_shared<AudioClip>(name, PlaceholderSampleRate, make());
    AudioClipLibrary::Register(clip);
    return clip;
}

}  // namespace Engine
