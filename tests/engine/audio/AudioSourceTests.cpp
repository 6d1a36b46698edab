/*
 * Plays sources inside a world and checks the voice parameters and playing state that result in
 * its mixer. Without a real device, world ticks move the playback along, so the tests need no
 * waiting. Changed source settings and positions reach the mixer during a tick, which is why a
 * test changes a field, ticks and then reads the parameters; Play itself applies the settings at
 * once. The last test opens an SDL device, which pulls the mixer without any ticks.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/PlaceholderClips.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using Engine::AudioSource;
using Engine::AudioSystem;

namespace {

Engine::AudioClipPtr Tone(float seconds) {
    return std::make_shared<Engine::AudioClip>("tone", 44100,
                                               std::vector<float>(static_cast<size_t>(seconds * 44100), 0.5f));
}

struct AudioScene : ::testing::Test {
    // Members are initialised in declaration order and the references below are made from the
    // world, so it has to stay first. It is also destroyed last.
    Engine::World world;
    AudioSystem& audio = AudioSystem::Of(world);
    Engine::GameObject& ears = world.CreateObject("camera");
    Engine::GameObject& emitter = world.CreateObject("car");
    AudioSource* source = nullptr;
    void SetUp() override {
        ears.AddComponent<Engine::AudioListener>();
        source = &emitter.AddComponent<AudioSource>();
        // Brings the new objects to life before the test body runs, so that a source can play
        // without a tick first.
        world.FlushCreations();
    }
    // Reads what the mixer holds for the source's main voice, not the fields of the source, so it
    // shows whether a setting has arrived.
    Engine::VoiceParams Params() { return audio.Mixer().State(source->Voice()).params; }
};

}  // namespace

TEST_F(AudioScene, HeadlessUsesTheNullDeviceAndMakesThePlaceholders) {
    EXPECT_TRUE(audio.Device().IsNull());
    for (const char* name :
         {"footstep", "punch", "gunshot", "explosion", "engine", "siren", "rotor", "water", "glass", "click"})
        EXPECT_NE(Engine::AudioClipLibrary::Find(name), nullptr) << name;
}

TEST_F(AudioScene, ClipEndsOnTimeOnBothSidesOfItsLength) {
    source->clip = Tone(0.1f);  // five frames of 0.02 s
    source->Play();
    for (int frame = 1; frame <= 4; ++frame) {
        world.Tick(0.02f);
        EXPECT_TRUE(source->IsPlaying()) << frame;
    }
    EXPECT_NEAR(source->PlaybackTime(), 0.08f, 1e-4f);
    world.Tick(0.02f);
    EXPECT_FALSE(source->IsPlaying());
    // Once the clip has ended, the playback time reads 0 and not the clip's length.
    EXPECT_EQ(source->PlaybackTime(), 0.0f);
}

TEST_F(AudioScene, PausedGameKeepsPlayingOnRealTime) {
    source->clip = Tone(0.1f);
    source->Play();
    world.GetTime().SetTimeScale(0.0f);
    // With a time scale of 0 the game clock stands still, yet five frames of 0.02 s use up the 0.1
    // s clip, since audio follows unscaled time.
    for (int i = 0; i < 5; ++i) world.Tick(0.02f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioScene, LoopPlaysUntilStopped) {
    source->clip = Tone(0.05f);
    source->loop = true;
    source->Play();
    // 0.4 s of ticks are eight passes of the 0.05 s clip.
    for (int i = 0; i < 20; ++i) world.Tick(0.02f);
    EXPECT_TRUE(source->IsPlaying());
    // Stop acts at once; no tick is needed before the query.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioScene, VolumeMasterVolumeAndIgnoringIt) {
    source->clip = Tone(1.0f);
    source->volume = 0.5f;
    audio.SetMasterVolume(0.4f);
    source->Play();
    // The source's 0.5 times the master's 0.4 gives 0.2, already in place after Play without a
    // tick.
    EXPECT_FLOAT_EQ(Params().gainLeft, 0.2f);
    source->ignoreListenerVolume = true;
    world.Tick(0.02f);  // settings reach the mixer at the end of the frame
    EXPECT_FLOAT_EQ(Params().gainLeft, 0.5f);
    source->mute = true;
    world.Tick(0.02f);
    EXPECT_FLOAT_EQ(Params().gainRight, 0.0f);
    // Volumes above 1 are held at 1.
    audio.SetMasterVolume(7.0f);
    EXPECT_EQ(audio.MasterVolume(), 1.0f);
}

TEST_F(AudioScene, DistanceFromTheListenerAttenuatesAndPans) {
    source->clip = Tone(1.0f);
    source->spatialBlend = 1.0f;
    source->minDistance = 1.0f;
    source->maxDistance = 100.0f;
    emitter.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});  // straight ahead, 10 m
    source->Play();
    // The default rolloff gives minDistance / distance = 1 / 10. Straight ahead, both ears get the
    // full distance gain, with no loss for the centre position.
    EXPECT_NEAR(Params().gainLeft, 0.1f, 1e-5f);
    EXPECT_NEAR(Params().gainRight, 0.1f, 1e-5f);
    ears.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});  // the listener walks closer
    world.Tick(0.02f);
    EXPECT_NEAR(Params().gainLeft, 0.2f, 1e-5f);
    // The offset from the listener is now (5, 0, 0). The distance is still 5 m, so the gain
    // remains 1 / 5 = 0.2, but all of it moves to the right channel.
    emitter.GetTransform().SetPosition({5.0f, 0.0f, 5.0f});  // to the right
    world.Tick(0.02f);
    EXPECT_NEAR(Params().gainRight, 0.2f, 1e-5f);
    EXPECT_NEAR(Params().gainLeft, 0.0f, 1e-5f);
    source->spatialBlend = 0.0f;  // 2D: no distance, no pan
    world.Tick(0.02f);
    EXPECT_FLOAT_EQ(Params().gainLeft, 1.0f);
    EXPECT_FLOAT_EQ(Params().gainRight, 1.0f);
}

TEST_F(AudioScene, EngineLoopFollowsTheRevsThroughPitch) {
    source->clip = Engine::AudioClipLibrary::Find(Engine::PlaceholderClip::Engine);
    source->loop = true;
    source->Play();
    for (float revs : {0.0f, 0.5f, 1.0f}) {
        source->pitch = Engine::EngineLoopPitch(revs);
        world.Tick(0.02f);
        // Pitch rises in a straight line from 0.6 at rest through 1.4 to 2.2 at full revs, below
        // the mixer's limit of 3.
        EXPECT_FLOAT_EQ(Params().pitch, 0.6f + 1.6f * revs);
    }
    // Revs above 1 count as 1, which gives 0.6 + 1.6 = 2.2.
    EXPECT_EQ(Engine::EngineLoopPitch(5.0f), 2.2f);
}

TEST_F(AudioScene, OneShotsPlayOverTheMainClip) {
    source->clip = Tone(1.0f);
    source->Play();
    source->PlayOneShot(Tone(0.04f), 0.5f);
    source->PlayOneShot(Engine::AudioClipLibrary::Find("click"));
    // One-shots get voices of their own, so the main clip and two one-shots make three.
    EXPECT_EQ(audio.Mixer().ActiveVoices(), 3);
    world.Tick(0.02f);
    world.Tick(0.02f);
    // After 0.06 s the 0.04 s tone and the click have both ended, and only the 1 s main clip is
    // left.
    world.Tick(0.02f);
    EXPECT_EQ(audio.Mixer().ActiveVoices(), 1);
    EXPECT_TRUE(source->IsPlaying());
    Engine::LogCapture log;
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no clip"));
}

TEST_F(AudioScene, DisablingStopsAndDisabledSourcesDoNotPlay) {
    source->clip = Tone(1.0f);
    source->loop = true;
    source->Play();
    source->PlayOneShot(Tone(1.0f));
    emitter.SetActive(false);
    // Deactivating the object ends the one-shot as well as the looping main clip, and without a
    // tick.
    EXPECT_EQ(audio.Mixer().ActiveVoices(), 0);
    Engine::LogCapture log;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "disabled audio source"));
}

TEST_F(AudioScene, PlayOnAwakeStartsWhenEnabled) {
    auto& other = world.CreateObject("radio");
    auto& s = other.AddComponent<AudioSource>();
    s.clip = Tone(1.0f);
    // Clip and flag are set after the component was added but before the first tick. That is early
    // enough, because the automatic start comes when the object is brought to life in that tick.
    s.playOnAwake = true;
    world.Tick(0.02f);
    EXPECT_TRUE(s.IsPlaying());
}

TEST(AudioDevice, SdlDeviceOpensOnTheDummyDriverAndPullsTheMixer) {
    // SDL reads this variable when it starts its audio, so it has to be set before the device is
    // opened. The dummy driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::World world;
    AudioSystem& audio = AudioSystem::Of(world);
    Engine::LogCapture log(true);
    if (!audio.OpenDevice()) GTEST_SKIP() << "no SDL audio here";
    EXPECT_FALSE(audio.Device().IsNull());
    // Ten seconds are far longer than the wait below, so the voice cannot end before its position
    // is read.
    auto id = audio.Mixer().Play(Tone(10.0f), {});
    // The world is not ticked here, so only the device can move the position. Polling ends as soon
    // as it does and gives up after about 100 x 5 ms = 0.5 s.
    for (int i = 0; i < 100 && audio.Mixer().State(id).position == 0.0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(audio.Mixer().State(id).position, 0.0);
    audio.CloseDevice();
    // Closing returns the system to the null device, so a device is present at all times.
    EXPECT_TRUE(audio.Device().IsNull());
}
