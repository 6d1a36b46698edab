// The console's body commands and the ragdoll entries of the state dump.
#include "RagdollFixture.h"

#include "content/vehicles/CrashTestBlock.h"

#include "game/core/ObjectsStateDump.h"
#include "game/player/BodyCommands.h"

#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace RagdollTest;
using App::Player::RagdollState;
using Engine::Vec3;

namespace {

// Hands back the first result only, as these tests send one command per line. A line that yields
// no result gives a default ConsoleResult, because front() on an empty vector is undefined.
Engine::ConsoleResult Run1(Engine::World& world, const std::string& line) {
    auto results = Engine::Console::Execute(world, line, "test");
    return results.empty() ? Engine::ConsoleResult{} : results.front();
}

}  // namespace

TEST(BodyCommands, RagdollOnAndOffAndPushes) {
    App::Player::RegisterBodyCommands();
    Body b;
    EXPECT_TRUE(Run1(b.world, "ragdoll Person on").ok);
    EXPECT_EQ(b.helper->state, RagdollState::ragdolled);
    // Taken before the push, so that the check below measures how far the body moved along +Z and
    // not where it lay.
    const Vec3 hips = b.HipsPosition();
    // A lying body is pushed at its hips.
    EXPECT_TRUE(Run1(b.world, "push Person 0 0 300").ok);
    b.Run(0.3f);
    EXPECT_GT(b.HipsPosition().z - hips.z, 0.3f);
    EXPECT_TRUE(Run1(b.world, "ragdoll Person off").ok);
    // No tick runs between the command and this check: "off" starts the blend at once and does not
    // jump to animated.
    EXPECT_EQ(b.helper->state, RagdollState::blendToAnim);

    // Any body: the crash block set moving.
    Engine::GameObject* block =
        b.world.Instantiate(Content::Vehicles::CrashTestBlockPath, Vec3(10, 0, 0), Engine::QuatIdentity());
    ASSERT_NE(block, nullptr);
    b.Run(0.5f);
    EXPECT_TRUE(Run1(b.world, "push CrashTestBlock 0 0 6000").ok);
    b.Run(0.05f);  // a physics step or two
    // 0.05 s is three ticks of 1/60 s, and 6000 / 1200 gives 5 m/s. Reading the speed this early
    // leaves friction little time to lower it, and the tolerance of 0.5 covers the rest.
    EXPECT_NEAR(block->GetComponent<Engine::Rigidbody>()->Velocity().z, 5.0f, 0.5f) << "6000 N s on 1200 kg";

    struct Bad {
        const char* line;
        const char* error;
    };
    for (const Bad& bad : {Bad{"ragdoll Person sideways", "ragdoll: 'sideways' is neither on nor off"},
                           Bad{"ragdoll CrashTestBlock on", "ragdoll: 'CrashTestBlock' has no ragdoll"},
                           Bad{"ragdoll Nobody on", "ragdoll: unknown object 'Nobody'"},
                           Bad{"push Person 0 x 0", "push: bad number 'x' for Y"},
                           Bad{"push Ground 0 1 0", "push: 'Ground' has no rigid body"}}) {
        SCOPED_TRACE(bad.line);
        Engine::LogCapture log;
        const Engine::ConsoleResult r = Run1(b.world, bad.line);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.ErrorLine(), bad.error);
    }
    // Standing and animated, the body is moved by its animation: the capsule takes the push.
    b.Run(3.0f);
    // An assert, because the push below stands for the animated case only if the body has finished
    // getting up.
    ASSERT_EQ(b.helper->state, RagdollState::animated);
    EXPECT_TRUE(Run1(b.world, "push Person 0 0 150").ok);
}

TEST(BodyCommands, TheDumpTellsEachCharactersBodyState) {
    Body b;
    App::ObjectsStateDump::Install(b.world);
    Content::RegisterAllContent(b.world);
    // Writes and parses a fresh dump on each call, so every check sees the state of that moment.
    // at() throws when the path is missing, which fails the test instead of comparing an empty
    // value.
    auto state = [&](const char* path) {
        const nlohmann::json d = nlohmann::json::parse(Engine::WriteStateDump(b.world));
        return d.at(nlohmann::json::json_pointer(path)).get<std::string>();
    };
    EXPECT_EQ(state("/objects/Person/ragdoll"), "animated");
    b.helper->SetRagdolled(true);
    EXPECT_EQ(state("/objects/Person/ragdoll"), "ragdolled");
    b.Run(0.5f);
    b.helper->SetRagdolled(false);
    EXPECT_EQ(state("/objects/Person/ragdoll"), "blendToAnim");
}
