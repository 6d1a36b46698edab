// The police's and the rescuers' own work in a flat yard with the real hero: kneeling and reviving,
// chaining to the next body, investigating bodies and skeletons, the look-out of crews on foot, and
// the arrest of a wanted hero. The crew members here carry only their module and walker (no switch),
// so each rule is seen on its own.
#include "HeroYard.h"

#include "content/characters/CharacterDef.h"
#include "content/characters/PersonTemplates.h"
#include "content/rig/HumanoidRig.h"

#include "game/ai/DeathEnemiesMonitor.h"
#include "game/ai/NavmeshWalker.h"
#include "game/ai/PoliceAIModule.h"
#include "game/ai/RescuerAIModule.h"
#include "game/core/Health.h"
#include "game/core/ServiceLocator.h"
#include "game/player/CrimeManager.h"
#include "game/player/PlayerAnimatorHandler.h"
#include "game/player/RagdollHelper.h"
#include "game/player/drivers/BikeDriver.h"
#include "game/player/drivers/CarDriver.h"
#include "game/player/drivers/VehicleHandleSensor.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

using App::AI::DeathEnemiesMonitor;
using App::AI::DeathTarget;
using App::AI::PoliceAIModule;
using App::AI::RescuerAIModule;
using App::Player::CrimeManager;
using App::Player::Definition::PlayerAnimatorHandler;
using App::Util::Health;
using Engine::GameObject;
using Engine::Vec3;

namespace {

// The fixture of all tests below: the hero stands at z = -4, and people, bodies and skeletons are
// added around him. Each test, and each case of a table, builds a new yard, so wanted levels,
// bodies and timers do not carry over.
struct CrewYard : HeroYard::Yard {
    CrewYard() : Yard(Vec3(0.0f, 0.0f, -4.0f)) {}

    DeathEnemiesMonitor& Monitor() { return *App::ServiceLocator::Get<DeathEnemiesMonitor>(); }
    CrimeManager& Crime() { return *App::ServiceLocator::Get<CrimeManager>(); }

    // Builds a person with a body, Health and the driver components on the root, but no crew
    // module. The agent's own position and rotation updates are switched off, so the agent does
    // not move the root by itself.
    GameObject& Person(const char* name, Vec3 at, float yaw = 0.0f) {
        GameObject& root = world.CreateObject(name);
        Content::Characters::CharacterDef def;
        def.name = name;
        def.tag = App::Tags::Enemy;
        def.layer = App::Layers::Enemy;
        def.maxHealth = 100.0f;
        def.optimizedForAI = true;
        def.footstepSounds = false;
        Content::Characters::BuildCharacterBody(root, def);
        root.GetTransform().SetPositionAndRotation(at, Engine::EulerToQuat({0.0f, yaw, 0.0f}));
        auto& agent = root.AddComponent<Engine::NavMeshAgent>();
        agent.updatePosition = false;
        agent.updateRotation = false;
        root.AddComponent<App::Player::VehicleHandleSensor>();
        root.AddComponent<App::Player::BikeDriver>();
        root.AddComponent<App::Player::CarDriver>();
        return root;
    }
    // Puts the module on a child "AI" of the person, which is why the tests reach the person
    // through Owner().Parent(). The module starts disabled so that a test can first set the wanted
    // level, a target or a car and then let it act. The look-out already works in this state: some
    // tests below read HasValidDeathTarget without ever enabling the module.
    template <class Module>
    Module& Crew(const char* name, Vec3 at, float yaw = 0.0f) {
        GameObject& root = Person(name, at, yaw);
        GameObject& ai = world.CreateObject("AI", &root);
        Module& module = ai.AddComponent<Module>();
        module.SetEnabled(false);
        ai.AddComponent<App::AI::NavmeshWalker>();
        return module;
    }
    // A person who dies and falls; the list is rebuilt once he lies still.
    Health& Body(const char* name, Vec3 at) {
        // Costs one frame plus 1.5 s of world time, in which everybody already in the yard goes on
        // living. Tests that measure time have to count this in, and the order of Body and Crew
        // calls matters.
        Health& h = *Person(name, at).GetComponent<Health>();
        Frame();
        h.Kill();
        Run(1.5f);
        Monitor().CheckDeaths();
        return h;
    }
    // A bare object with the skeleton tag and no Health. Unlike Body it lets no time pass.
    GameObject& Skeleton(const char* name, Vec3 at) {
        GameObject& s = world.CreateObject(name);
        s.SetTag(App::Tags::Skeleton);
        s.GetTransform().SetPosition(at);
        Monitor().CheckDeaths();
        return s;
    }
    void Run(float seconds) {
        // Rounds instead of cutting off, because a float division can land just below the whole
        // number: with a Step of 0.02 s, 1.5 s must give 75 frames and not 74.
        const int frames = static_cast<int>(std::lround(seconds / HeroYard::Step));
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Runs until `done` holds (true) or `limit` seconds pass (false).
    template <class F>
    bool RunUntil(F done, float limit) {
        // The condition is tested before each frame, so one that already holds costs no time, and
        // once more after the last frame. `limit` counts steps and not game time, so the loop also
        // ends when the time scale is 0. Callers that ignore the result simply go on after the
        // limit.
        for (float t = 0.0f; t < limit; t += HeroYard::Step) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    float Now() const { return world.GetTime().GameTime(); }
};

// The animator handler sits on the person's root, one level above the module. The module's object
// must have a parent, and the handler must be there, as neither pointer is checked.
PlayerAnimatorHandler& Anim(Engine::Component& module) {
    return *module.Owner().Parent()->GetComponent<PlayerAnimatorHandler>();
}

}  // namespace

TEST(RescuerAIModule, KneelsAtTheBodyRevivesItWithHalfHealthAfterTwoAndAHalfSecondsAndStandsUpAtFive) {
    CrewYard y;
    ASSERT_NE(y.hero, nullptr);
    Health& body = y.Body("Victim", Vec3(0.0f, 0.0f, 8.0f));
    RescuerAIModule& rescuer = y.Crew<RescuerAIModule>("Rescuer", Vec3(0.0f, 0.0f, 3.0f));
    y.Frame();
    rescuer.SetEnabled(true);
    ASSERT_TRUE(y.RunUntil([&] { return rescuer.Rescuing(); }, 6.0f)) << "runs to the body and kneels";
    // The times below count from the kneeling, not from the start of the run, so the length of the
    // way does not matter. Each event is bracketed by 0.1 s on both sides: 2.4 and 2.6 s for the
    // revival, 4.9 and 5.1 s for standing up.
    const float knelt = y.Now();
    EXPECT_TRUE(Anim(rescuer).Rescue());
    const float distance = glm::distance(rescuer.Owner().Parent()->GetTransform().Position(),
                                         rescuer.DeathTarget().WalkPoint()->GetTransform().Position());
    EXPECT_LE(distance, 0.8f);
    EXPECT_GT(distance, 0.6f) << "kneels as soon as he is within 0.8 m";

    y.RunUntil([&] { return y.Now() - knelt >= 1.0f; }, 3.0f);
    Engine::GameObject& rescuerRoot = *rescuer.Owner().Parent();
    EXPECT_EQ(rescuerRoot.GetComponentInChildren<Engine::Animator>()->GetCurrentAnimatorStateInfo(0).fullPathHash,
              Engine::AnimatorHash("Base Layer.Rescue"));
    // Measured from the root, so the height of the ground drops out.
    const float hips =
        rescuerRoot.GetComponent<Content::HumanoidRig>()->Bone(Engine::HumanBone::Hips)->GetTransform().Position().y -
        rescuerRoot.GetTransform().Position().y;
    EXPECT_LT(hips, 0.65f) << "down on one knee";
    y.RunUntil([&] { return y.Now() - knelt >= 2.4f; }, 3.0f);
    EXPECT_TRUE(body.Dead()) << "2.4 s: still dead";
    y.RunUntil([&] { return y.Now() - knelt >= 2.6f; }, 1.0f);
    EXPECT_FALSE(body.Dead()) << "2.6 s: alive again";
    // GetCurrentHealth gives a share of maxHealth: 0.5 is 50 of this person's 100 points.
    EXPECT_FLOAT_EQ(body.GetCurrentHealth(), 0.5f);
    y.RunUntil([&] { return y.Now() - knelt >= 4.9f; }, 3.0f);
    EXPECT_TRUE(Anim(rescuer).Rescue()) << "kneels on after the revival";
    y.RunUntil([&] { return y.Now() - knelt >= 5.1f; }, 1.0f);
    EXPECT_FALSE(Anim(rescuer).Rescue()) << "stands up at 5 s";
    EXPECT_FALSE(rescuer.HasValidDeathTarget()) << "nobody else to help";
}

TEST(RescuerAIModule, ChainsToTheNextBodyInReachAndTheSecondRescuerOfABodyDropsItOnceItLives) {
    CrewYard y;
    Health& first = y.Body("First", Vec3(0.0f, 0.0f, 6.0f));
    Health& second = y.Body("Second", Vec3(4.0f, 0.0f, 12.0f));
    RescuerAIModule& a = y.Crew<RescuerAIModule>("RescuerA", Vec3(0.0f, 0.0f, 4.0f));
    RescuerAIModule& b = y.Crew<RescuerAIModule>("RescuerB", Vec3(10.0f, 0.0f, -6.0f));  // 15.6 m away
    y.Frame();
    // Asked from the place of rescuer A: the first body was set 2 m away and the second about 8.9
    // m, so the nearer one must come back. Both rescuers then get this same target by hand, which
    // makes them compete for one body.
    const DeathTarget target = y.Monitor().FindHealthTarget(Vec3(0.0f, 0.0f, 4.0f), 30.0f);
    ASSERT_EQ(target.Health.Get(), &first);
    a.SetDeathTarget(target);
    b.SetDeathTarget(target);
    a.SetEnabled(true);
    b.SetEnabled(true);

    ASSERT_TRUE(y.RunUntil([&] { return !first.Dead(); }, 8.0f));
    EXPECT_TRUE(a.Rescuing()) << "the nearer one got there first";
    EXPECT_FALSE(b.Rescuing()) << "still on his way";
    y.Frame();
    EXPECT_NE(b.DeathTarget().Health.Get(), &first) << "b gave up the living";
    y.Run(3.0f);
    EXPECT_FALSE(b.Rescuing() && b.DeathTarget().Health.Get() == &first) << "and never knelt at him";

    // A stands up 5 s after kneeling. The first body came back to life at 2.5 s and about 3 s have
    // passed since, so he should be up already and on his way to the second body, some 7 m from
    // the first.
    ASSERT_TRUE(y.RunUntil([&] { return !a.Rescuing(); }, 3.0f));
    EXPECT_EQ(a.DeathTarget().Health.Get(), &second) << "on to the next body within 30 m";
    ASSERT_TRUE(y.RunUntil([&] { return !second.Dead(); }, 12.0f));
    EXPECT_FLOAT_EQ(second.GetCurrentHealth(), 0.5f);
}

TEST(RescuerAIModule, OnFootHeNoticesABodyAtTheNextLookOutThreeSecondsAfterTheLastOneAndNeverASkeleton) {
    CrewYard y;
    RescuerAIModule& rescuer = y.Crew<RescuerAIModule>("Rescuer", Vec3(0.0f, 0.0f, 3.0f));
    y.Frame();
    y.Skeleton("Skeleton", Vec3(0.0f, 0.0f, 4.0f));
    EXPECT_FALSE(rescuer.HasValidDeathTarget()) << "the look-out finds only a skeleton";
    // Read right after the rescuer's first frame, so it marks his first look-out. Body then uses
    // up about 1.5 s of the 3 s, which leaves time to check at 2.9 s that nothing has been noticed
    // yet.
    const float looked = y.Now();
    y.Body("Victim", Vec3(0.0f, 0.0f, 20.0f));  // 1.5 s
    EXPECT_FALSE(rescuer.HasValidDeathTarget()) << "no new look-out before 3 s";
    y.RunUntil([&] { return y.Now() - looked >= 2.9f; }, 3.0f);
    EXPECT_FALSE(rescuer.HasValidDeathTarget());
    y.RunUntil([&] { return y.Now() - looked >= 3.0f; }, 1.0f);
    EXPECT_TRUE(rescuer.HasValidDeathTarget()) << "3 s after the last look-out";
    // The skeleton is 1 m away and the body about 17 m, so a target with Health shows that the
    // nearer skeleton was passed over.
    EXPECT_TRUE(rescuer.DeathTarget().HasHealth);
}

TEST(RescuerAIModule, SearchesThirtyMetresAround) {
    struct Case {
        float distance;  // m from the rescuer to the body's hips, along x
        bool found;
    } cases[] = {{28.5f, true}, {31.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        CrewYard y;
        // The body has to lie there before the rescuer is made: his first look-out comes with his
        // first frame and the next one 3 s later, but this test runs only a single frame.
        y.Body("Victim", Vec3(c.distance, 0.0f, 3.0f));
        RescuerAIModule& rescuer = y.Crew<RescuerAIModule>("Rescuer", Vec3(0.0f, 0.0f, 3.0f));
        y.Frame();
        EXPECT_EQ(rescuer.HasValidDeathTarget(), c.found);
    }
}

TEST(PoliceAIModule, InvestigatesABodyWithinTwoMetresInAlternatingPosesUntilItIsGone) {
    CrewYard y;
    Health& body = y.Body("Victim", Vec3(0.0f, 0.0f, 9.0f));
    PoliceAIModule& police = y.Crew<PoliceAIModule>("Policeman", Vec3(0.0f, 0.0f, 3.0f));
    y.Frame();
    police.SetEnabled(true);
    ASSERT_TRUE(y.RunUntil([&] { return police.Investigating(); }, 8.0f)) << "finds it within 30 m and runs there";
    const float distance = glm::distance(police.Owner().Parent()->GetTransform().Position(),
                                         police.DeathTarget().WalkPoint()->GetTransform().Position());
    EXPECT_LE(distance, 2.0f);
    EXPECT_GT(distance, 1.7f) << "stops as soon as he is within 2 m";
    EXPECT_TRUE(Anim(police).Investigate());

    // Each pose lasts a random 4 to 6 s, then the blend turns to the other one.
    float last = y.Now();
    // The start values lie outside the possible range, so the first measured pose replaces both.
    float shortest = 10.0f, longest = 0.0f;
    for (int change = 0; change < 8; ++change) {
        const float pose = Anim(police).InvestigateBlend.TargetValue();
        // The 7 s limit is longer than the longest pose, so running into it means that the blend
        // has stopped changing. The 0.03 s allowed below covers changes being seen only at whole
        // frames.
        ASSERT_TRUE(y.RunUntil([&] { return Anim(police).InvestigateBlend.TargetValue() != pose; }, 7.0f));
        const float lasted = y.Now() - last;
        last = y.Now();
        shortest = std::min(shortest, lasted);
        longest = std::max(longest, lasted);
    }
    EXPECT_GE(shortest, 4.0f - 0.03f);
    EXPECT_LE(longest, 6.0f + 0.03f);
    EXPECT_GT(longest - shortest, 0.8f) << "drawn anew each time";

    // Deactivating stands for a body that is put away while he works on it: the module has to drop
    // the target within one frame and end the pose.
    body.Owner().SetActive(false);
    y.Frame();
    EXPECT_FALSE(police.Investigating());
    EXPECT_FALSE(Anim(police).Investigate());
    EXPECT_TRUE(police.DeathTarget().Empty());
}

TEST(PoliceAIModule, KeepsInvestigatingASkeletonUntilItIsRemoved) {
    CrewYard y;
    GameObject& skeleton = y.Skeleton("Skeleton", Vec3(1.0f, 0.0f, 4.0f));
    PoliceAIModule& police = y.Crew<PoliceAIModule>("Policeman", Vec3(0.0f, 0.0f, 3.0f));
    y.Frame();
    police.SetEnabled(true);
    // The skeleton is about 1.4 m away, already inside the 2 m, so he has nowhere to run and a
    // short limit is enough.
    ASSERT_TRUE(y.RunUntil([&] { return police.Investigating(); }, 2.0f));
    // With poses of 4 to 6 s, this spans at least three changes of pose, so a change must not end
    // the investigation.
    y.Run(20.0f);
    EXPECT_TRUE(police.Investigating());
    EXPECT_TRUE(police.HasValidDeathTarget());
    y.world.Destroy(&skeleton);
    y.Frame();
    y.Frame();
    EXPECT_FALSE(police.Investigating());
    EXPECT_FALSE(police.HasValidDeathTarget());
}

TEST(PoliceAIModule, ArrestIsPossibleOnlyForAWantedHeroOnFootInReachAndSlowerThanARun) {
    struct Case {
        const char* what;
        int stars;
        float distance;   // m between the policeman and the hero
        float heroSpeed;  // m/s
        bool possible;
    };
    // The cases bracket both limits: 1.45 m passes and 1.6 m fails, 1.5 m/s passes and 2.6 m/s
    // fails. Each failing case breaks one condition only, so it shows which rule refused the
    // arrest.
    const Case cases[] = {
        {"wanted, standing at 1 m", 1, 1.0f, 0.0f, true},
        {"not wanted", 0, 1.0f, 0.0f, false},
        {"at the reach", 2, 1.45f, 0.0f, true},
        {"just beyond the reach", 2, 1.6f, 0.0f, false},
        {"walking", 1, 1.0f, 1.5f, true},
        {"running", 1, 1.0f, 4.0f, false},
        {"just above the speed", 1, 1.0f, 2.6f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrewYard y;
        // The hero stands at z = -4, so a distance of 1.45 puts the policeman at z = -2.55; the
        // yaw of 180 degrees turns him towards the hero.
        PoliceAIModule& police = y.Crew<PoliceAIModule>("Policeman", Vec3(0.0f, 0.0f, -4.0f + c.distance), 180.0f);
        y.Frame();
        y.Crime().SetCrime(y.Crime().CriminalityForStars(c.stars));
        y.Frame();
        ASSERT_EQ(y.Crime().StarCount(), c.stars);
        // Set after the last frame and read at once, so neither physics nor the hero's controller
        // can change the speed before ArrestPossible sees it. The module stays disabled, so no
        // arrest begins meanwhile.
        y.body->SetVelocity(Vec3(c.heroSpeed, 0.0f, 0.0f));
        EXPECT_EQ(police.ArrestPossible(), c.possible);
    }
}

TEST(PoliceAIModule, AnArrestKnocksTheHeroDownAndBustsHimAfterItsTime) {
    CrewYard y;
    PoliceAIModule& police = y.Crew<PoliceAIModule>("Policeman", Vec3(0.0f, 0.0f, -3.0f), 180.0f);
    y.Frame();
    y.Crime().SetCrime(y.Crime().CriminalityForStars(1));
    police.SetEnabled(true);
    y.Frame();
    ASSERT_TRUE(police.Arresting());
    const float started = y.Now();
    auto* heroRagdoll = y.hero->GetComponent<App::Player::RagdollHelper>();
    EXPECT_TRUE(heroRagdoll->Ragdolled()) << "knocked down";
    EXPECT_TRUE(Anim(police).Arrest());
    // Stops just short of the 1.2 s to show that the hero is not busted early; the next wait
    // allows at most 0.2 s more.
    y.RunUntil([&] { return y.Now() - started >= 1.15f; }, 2.0f);
    EXPECT_FALSE(y.Crime().Busted());
    y.RunUntil([&] { return y.Crime().Busted(); }, 0.2f);
    EXPECT_TRUE(y.Crime().Busted());
    EXPECT_NEAR(y.Now() - started, 1.2f, 0.03f) << "busted 1.2 s after the knock-down";
    EXPECT_EQ(y.world.GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(police.Arresting()) << "holds the hero while he is busted";

    // The respawn releases the hero: the policeman lets go.
    y.Crime().SetBusted(false);
    y.Crime().ResetStates();
    // The bust stopped the time scale at 0, so it is set back here before the next frame; the test
    // plays the part of the respawn itself.
    y.world.GetTime().SetTimeScale(1.0f);
    y.Frame();
    EXPECT_FALSE(police.Arresting());
    EXPECT_FALSE(Anim(police).Arrest());
}

TEST(PoliceAIModule, AHeroWhoDiesDuringTheArrestIsNotBusted) {
    CrewYard y;
    PoliceAIModule& police = y.Crew<PoliceAIModule>("Policeman", Vec3(0.0f, 0.0f, -3.0f), 180.0f);
    y.Frame();
    y.Crime().SetCrime(y.Crime().CriminalityForStars(2));
    police.SetEnabled(true);
    y.Frame();
    ASSERT_TRUE(police.Arresting());
    y.hero->GetComponent<Health>()->Kill();
    // Runs well past the 1.2 s after which a living hero would be busted.
    y.Run(2.0f);
    EXPECT_FALSE(y.Crime().Busted());
    EXPECT_FALSE(police.Arresting());
    EXPECT_FALSE(Anim(police).Arrest());
}

// The city's own policeman and rescuer, with their switch, scanner and the rest of the person.
TEST(CrewTemplates, APolicemanOfTheCityArrestsAWantedHeroStandingAtArmsLength) {
    CrewYard y;
    // Placed 1.2 m in front of the hero and facing him, inside the arrest reach, so he does not
    // have to chase him first.
    GameObject* cop = y.world.Instantiate(Content::Characters::PolicemanTemplatePath, Vec3(0.0f, 0.0f, -2.8f),
                                          Engine::EulerToQuat({0.0f, 180.0f, 0.0f}));
    ASSERT_NE(cop, nullptr);
    y.Run(0.5f);
    y.Crime().SetCrime(y.Crime().CriminalityForStars(1));
    ASSERT_TRUE(y.RunUntil([&] { return y.Crime().Busted(); }, 4.0f)) << "caught and busted";
    auto* police = cop->GetComponentInChildren<PoliceAIModule>();
    EXPECT_TRUE(police->IsActiveAndEnabled());
    EXPECT_TRUE(Anim(*police).Arrest());
    EXPECT_TRUE(y.hero->GetComponent<App::Player::RagdollHelper>()->Ragdolled());
    const Vec3 hips = y.hero->GetComponent<Health>()->GetTargetBone()->GetTransform().Position();
    const Vec3 kneel = cop->GetTransform().Position();
    // Measured on the ground plane from the hips, so the height of the lying body does not count.
    EXPECT_LT(std::hypot(hips.x - kneel.x, hips.z - kneel.z), 1.0f) << "kneels over the hero he knocked down";
}

TEST(CrewTemplates, ARescuerOfTheCityOnFootRevivesADeadPedestrian) {
    CrewYard y;
    Health& body = y.Body("Victim", Vec3(6.0f, 0.0f, 10.0f));
    GameObject* medic =
        y.world.Instantiate(Content::Characters::RescuerTemplatePath, Vec3(0.0f, 0.0f, 4.0f), Engine::QuatIdentity());
    ASSERT_NE(medic, nullptr);
    // The body was set about 8.5 m away, so the limit covers the walk as well as the 2.5 s of
    // kneeling before the revival.
    ASSERT_TRUE(y.RunUntil([&] { return !body.Dead(); }, 15.0f)) << "walks there, kneels and revives him";
    EXPECT_FLOAT_EQ(body.GetCurrentHealth(), 0.5f);
    auto* rescuer = medic->GetComponentInChildren<RescuerAIModule>();
    EXPECT_TRUE(rescuer->Rescuing());
    EXPECT_EQ(medic->GetComponentInChildren<Engine::Animator>()->GetCurrentAnimatorStateInfo(0).fullPathHash,
              Engine::AnimatorHash("Base Layer.Rescue"))
        << "kneeling";
    // He kneels for about another 2.5 s after the revival. Then his module is switched off, which
    // the bare crews of the tests above do not show, having no switch.
    ASSERT_TRUE(y.RunUntil([&] { return !rescuer->IsActiveAndEnabled(); }, 4.0f))
        << "stands up and walks about again once nobody else needs him";
    EXPECT_FALSE(Anim(*rescuer).Rescue());
}

TEST(PoliceAIModule, GetsBackIntoHisCarOnlyOnceItIsSlowEnoughToOpenAndThen0Point8SecondsLater) {
    CrewYard y;
    GameObject* car = y.world.Instantiate("Vehicles/PoliceCar", Vec3(6.0f, 0.0f, 6.0f), Engine::QuatIdentity());
    ASSERT_NE(car, nullptr);
    y.Run(1.0f);  // settles on its wheels
    auto* vc = car->GetComponent<App::Vehicles::VehicleComponents>();
    auto* carBody = car->GetComponent<Engine::Rigidbody>();
    GameObject* handle = vc->handleTrigger.Get();
    // He starts right at the door handle, so no walking time gets into the measured wait.
    PoliceAIModule& police = y.Crew<PoliceAIModule>("Policeman", handle->GetTransform().Position());
    auto* driver = police.Owner().Parent()->GetComponent<App::Player::CarDriver>();
    y.Frame();
    // Set before the module is enabled, so that he already has a car to return to in his first
    // active frame.
    police.myVehicle = vc;
    police.SetEnabled(true);

    // Rolling at 7 km/h (held in place, so that the handle stays at his hand): he waits at the handle.
    const Vec3 parked = car->GetTransform().Position();
    // At a Step of 0.02 s, 100 frames are 2 s, more than twice the 0.8 s wait, so a wait that
    // wrongly began while the car rolls would show up here.
    for (int i = 0; i < 100; ++i) {
        car->GetTransform().SetPosition(parked);
        carBody->SetVelocity(Vec3(0.0f, 0.0f, 2.0f));
        y.Frame();
        ASSERT_FALSE(driver->running) << "frame " << i;
    }
    EXPECT_FALSE(police.openDoorsTimer.Running());
    // Stopped for half of the wait, then rolling again: the wait starts over once it stops for good.
    carBody->SetVelocity(Vec3(0.0f));
    y.Run(0.5f);
    ASSERT_FALSE(driver->running);
    // The 0.5 s stop and these 30 frames (0.6 s) add up to 1.1 s, so a wait that kept running
    // while the car rolls would end inside this loop. One that was merely paused would end about
    // 0.3 s after the final stop and miss the 0.8 s checked below.
    for (int i = 0; i < 30; ++i) {
        car->GetTransform().SetPosition(parked);
        carBody->SetVelocity(Vec3(0.0f, 0.0f, 2.0f));
        y.Frame();
        ASSERT_FALSE(driver->running) << "frame " << i;
    }
    carBody->SetVelocity(Vec3(0.0f));
    const float stopped = y.Now();
    ASSERT_TRUE(y.RunUntil([&] { return driver->running; }, 2.0f));
    EXPECT_NEAR(y.Now() - stopped, 0.8f, 0.06f) << "0.8 s after the car can be opened";
}
