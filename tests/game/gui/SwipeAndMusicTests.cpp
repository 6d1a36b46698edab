/*
 * Drives the swipe manager with simulated on-screen button holds, and the music player through
 * repeated loads of one scene. The swipe fixture keeps one world for a whole test, so each
 * simulated frame starts from the hidden group and held buttons the previous one left. The music
 * test needs no fixture: it registers its own scene, loads it twice, and then destroys the
 * surviving player to see the shared instance become empty.
 */
#include "game/gui/ButtonsSwipeManager.h"
#include "game/gui/MusicPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/SceneLoader.h"
#include "engine/platform/SceneRegistry.h"

#include <gtest/gtest.h>

using namespace Engine;
using App::GUI::SwipeManagement::ButtonsSwipeManager;

namespace {

constexpr float Frame = 1.0f / 60.0f;

struct Swipe : ::testing::Test {
    void SetUp() override {
        OnScreenControls& on = OnScreenControls::Of(world);
        for (const char* b : {"Attack", "Kick", "Jump"}) on.AddButton(b, ScreenRect{{0.0f, 0.0f}, {10.0f, 10.0f}});
        manager = &world.CreateObject("swipe").AddComponent<ButtonsSwipeManager>();
        // Two groups of unequal size: holding Attack must also hide Kick, while Jump stands alone.
        manager->buttonGroups = {{{"Attack", "Kick"}}, {{"Jump"}}};
        world.Tick(Frame);
    }
    // One frame with these buttons held (pressed this frame when they were not held before).
    void Hold(std::initializer_list<const char*> held) {
        TouchControls& kit = TouchControls::Of(world);
        kit.BeginFrame();
        // Every button is written each frame, so one left out of the list counts as released. The
        // names are compared as strings because comparing the char pointers would compare
        // addresses.
        for (const char* b : {"Attack", "Kick", "Jump"}) {
            bool down = std::find_if(held.begin(), held.end(), [b](const char* h) { return std::string(h) == b; }) !=
                        held.end();
            kit.SetButton(b, down, InputSource::OnScreen);
        }
        world.Tick(Frame);
    }
    // Joins the visible names in a fixed order, so a row can compare one string: with only Jump
    // hidden the result is "Attack,Kick".
    std::string Visible() {
        std::string out;
        for (const char* b : {"Attack", "Kick", "Jump"})
            if (TouchControls::Of(world).IsButtonVisible(b)) out += std::string(out.empty() ? "" : ",") + b;
        return out;
    }
    World world;
    ButtonsSwipeManager* manager = nullptr;
};

}  // namespace

TEST_F(Swipe, HoldingAButtonHidesItsGroupAndASecondGroupSwapsTheHiddenOne) {
    struct Step {
        std::initializer_list<const char*> held;
        const char* visible;
        bool takeover;
    };
    // The rows are consecutive frames and can't be reordered. In the fifth, Attack is still down
    // but was not newly pressed, so its group stays visible.
    const Step steps[] = {
        {{}, "Attack,Kick,Jump", false},
        {{"Attack"}, "Jump", true},                 // the first group hides, the pad may take the finger
        {{"Attack"}, "Jump", true},                 // still held
        {{"Attack", "Jump"}, "Attack,Kick", true},  // a press in the second group swaps the hidden group
        {{"Attack"}, "Attack,Kick,Jump", false},    // the swiped group is no longer held: all back
        {{}, "Attack,Kick,Jump", false},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        Hold(s.held);
        EXPECT_EQ(Visible(), s.visible);
        EXPECT_EQ(OnScreenControls::Of(world).Takeover(), s.takeover);
    }
}

TEST(MusicPlayerTest, OneInstanceLivesOnAcrossScenesAndASecondIsDestroyed) {
    World world;
    // The registry is static and outlives this world, hence the Unregister at the end.
    SceneRegistry::Register("T.MusicA", 921, [](Scene& s) {
        GameObject& o = s.CreateObject("MusicPlayer");
        o.AddComponent<AudioSource>();
        o.AddComponent<MusicPlayer>().Clips.push_back(MusicPlayer::PlaceholderTrack());
    });
    ASSERT_TRUE(SceneLoader::Of(world).LoadScene("T.MusicA"));
    world.Tick(Frame);
    MusicPlayer* first = MusicPlayer::Instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Source()->IsPlaying());
    EXPECT_TRUE(first->Source()->loop);
    ASSERT_TRUE(SceneLoader::Of(world).LoadScene("T.MusicA"));  // the scene comes again with its own player
    world.Tick(Frame);
    world.Tick(Frame);
    EXPECT_EQ(MusicPlayer::Instance.Get(), first);
    EXPECT_EQ(world.FindObjectsOfType<MusicPlayer>().size(), 1u);
    EXPECT_GT(MusicPlayer::PlaceholderTrack()->Length(), 1.0f);
    // The destruction is checked after a tick, when the instance handle must read as null.
    world.Destroy(&first->Owner());
    world.Tick(Frame);
    EXPECT_EQ(MusicPlayer::Instance.Get(), nullptr);
    SceneRegistry::Unregister("T.MusicA");
}
