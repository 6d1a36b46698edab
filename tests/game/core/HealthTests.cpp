// Health, energy, the attack zone, redirects, blood, kill zones and the impact choice.
#include "game/core/ApplyDamageRedirect.h"
#include "game/core/AttackZone.h"
#include "game/core/DamageBase.h"
#include "game/core/DamageTypes.h"
#include "game/core/DeadTrigger.h"
#include "game/core/DeathBloodManager.h"
#include "game/core/EnergyScript.h"
#include "game/core/Health.h"
#include "game/core/IDamageAbsorber.h"
#include "game/core/Resetor.h"
#include "game/core/Tags.h"
#include "game/core/WhoIs.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;
using App::Util::Health;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Keeps what a Health raises as text, in order, so a test can compare a whole sequence at once.
// The listeners hold a pointer to this object, so it must not be moved or copied once Watch has
// run.
struct Journal {
    std::vector<std::string> events;
    Connection onDamage, onDie;
    void Watch(Health& h) {
        onDamage = h.OnDamage.Connect([this](float d, int type, GameObject*) {
            // The amount is cut to a whole number, so 40.0 with type 1 becomes "damage 40 type 1".
            events.push_back("damage " + std::to_string(static_cast<int>(d)) + " type " + std::to_string(type));
        });
        onDie = h.OnDie.Connect([this] { events.push_back("die"); });
    }
    int Deaths() const { return static_cast<int>(std::count(events.begin(), events.end(), "die")); }
};

// Sets the maximum right after adding the component and runs no tick. Tests hit the result
// straight away and rely on it starting full at that maximum.
Health& MakeHealth(World& w, float max = 100.0f, const char* name = "Target") {
    Health& h = w.CreateObject(name).AddComponent<Health>();
    h.maxHealth = max;
    return h;
}

// Halves the damage, so a raw 40 and an absorbed 20 are easy to tell apart.
struct Shield : Component, App::Util::IDamageAbsorber {
    float AbsorbDamage(float d) override { return d / 2.0f; }
};

}  // namespace

TEST(Health, ExactlyTheRemainingHealthKillsOnceDamageThenDie) {
    World world;
    Health& h = MakeHealth(world);
    Journal j;
    j.Watch(h);
    h.ApplyDamage(40, App::DamageTypes::Punch);
    h.ApplyDamage(60, App::DamageTypes::Shot);
    // 40 + 60 is exactly the maximum of 100, so reaching zero must count as dead without going
    // below it.
    EXPECT_TRUE(h.Dead());
    EXPECT_EQ(h.GetCurrentHealthNumeric(), 0.0f);
    EXPECT_EQ(h.DeathDamageType(), App::DamageTypes::Shot);
    // Comparing the whole list also checks the order: the fatal hit is reported as damage before
    // the death is.
    EXPECT_EQ(j.events, (std::vector<std::string>{"damage 40 type 1", "damage 60 type 2", "die"}));

    h.ApplyDamage(500, App::DamageTypes::Burn);
    h.Kill(App::DamageTypes::Laser);
    EXPECT_EQ(j.events.size(), 3u) << "hits and kills on the dead raise nothing";
    // The type stays that of the hit that killed, whatever arrives afterwards.
    EXPECT_EQ(h.DeathDamageType(), App::DamageTypes::Shot);
}

TEST(Health, OverkillClampsToExactlyZero) {
    World world;
    Health& h = MakeHealth(world);
    Journal j;
    j.Watch(h);
    h.ApplyDamage(1e6f);
    EXPECT_EQ(h.GetCurrentHealthNumeric(), 0.0f);
    EXPECT_EQ(j.Deaths(), 1);
}

TEST(Health, AListenerThatKillsDuringOnDamageGivesOneDeath) {
    World world;
    Health& h = MakeHealth(world);
    int deaths = 0;
    Connection die = h.OnDie.Connect([&] { ++deaths; });
    // This listener runs inside ApplyDamage, before the hit has settled its own death. Kill
    // completes the death here, so when control returns the hit must find the target already dead
    // and not raise OnDie again. The recorded type is then Burn, from the inner call.
    Connection dmg = h.OnDamage.Connect([&](float, int, GameObject*) { h.Kill(App::DamageTypes::Burn); });
    h.ApplyDamage(150);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(h.DeathDamageType(), App::DamageTypes::Burn);
}

TEST(Health, KillHealAndReset) {
    World world;
    Health& h = MakeHealth(world, 200.0f);
    Journal j;
    j.Watch(h);
    h.ApplyDamage(50);
    // 150 + 500 would be 650, which is cut to 200.
    h.Heal(500);
    EXPECT_EQ(h.GetCurrentHealthNumeric(), 200.0f) << "healing stops at the maximum";
    h.Heal(-30);
    EXPECT_EQ(h.GetCurrentHealthNumeric(), 200.0f) << "a negative heal is ignored";

    h.Kill(App::DamageTypes::Laser);
    EXPECT_EQ(j.events.back(), "die");
    EXPECT_EQ(h.DeathDamageType(), App::DamageTypes::Laser);
    h.Heal(50);
    EXPECT_TRUE(h.Dead()) << "healing never revives";

    // The argument is a fraction of the maximum, so 0.5 of 200 gives 100. Unlike Heal, this brings
    // the dead back.
    h.ResetHealth(0.5f);
    EXPECT_FALSE(h.Dead());
    EXPECT_EQ(h.GetCurrentHealthNumeric(), 100.0f);
    EXPECT_FLOAT_EQ(h.GetCurrentHealth(), 0.5f);
    h.ResetHealth(3.0f);
    EXPECT_EQ(h.GetCurrentHealthNumeric(), 200.0f) << "the fraction is clamped to 1";

    // Damage and a death come first, so that ResetStates has health, a death type and an attack
    // time to clear.
    h.ApplyDamage(10);
    h.Kill(App::DamageTypes::Burn);
    h.ResetStates();
    EXPECT_EQ(h.GetCurrentHealthNumeric(), 200.0f);
    EXPECT_EQ(h.DeathDamageType(), 0);
    // The window is far longer than the test itself, so only a cleared attack time can give false.
    EXPECT_FALSE(h.AttackedRecently(1000.0f));
}

TEST(Health, BadNumbersAreHarmless) {
    World world;
    Health& h = MakeHealth(world);
    h.ApplyDamage(-50);
    EXPECT_EQ(h.GetCurrentHealthNumeric(), 100.0f) << "negative damage does not heal";
    // NaN compares false with everything, so a plain check for negative damage would let it
    // through, and one subtraction would leave the health NaN from then on.
    h.ApplyDamage(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(h.GetCurrentHealthNumeric(), 100.0f);

    Health& empty = MakeHealth(world, 0.0f, "NoMax");
    // GetCurrentHealth is a fraction of the maximum, and 0 / 0 would be NaN.
    EXPECT_EQ(empty.GetCurrentHealth(), 0.0f) << "no division by a zero maximum";
    EXPECT_FALSE(std::isnan(empty.GetCurrentHealth()));
    // With no health to start from, it counts as dead without having been hit.
    EXPECT_TRUE(empty.Dead());
}

TEST(Health, AttackedRecentlyOnBothSidesOfTheInterval) {
    World world;
    Health& h = MakeHealth(world);
    world.Tick(Frame);
    // Less than five seconds have passed since the world began, so a Health that was never hit
    // must not be taken for one hit at time zero.
    EXPECT_FALSE(h.AttackedRecently(5));
    h.ApplyDamage(1);
    EXPECT_TRUE(h.AttackedRecently(5));
    for (int i = 0; i < 49; ++i) world.Tick(0.1f);  // 4.9 s
    EXPECT_TRUE(h.AttackedRecently(5));
    // Brings the time since the hit to 5.01 s. Stopping at 4.9 and 5.01 keeps rounding in the
    // summed ticks from deciding the result.
    world.Tick(0.11f);
    EXPECT_FALSE(h.AttackedRecently(5));
}

TEST(Health, AHitEnablesADisabledHealthAndArmourAbsorbsFirst) {
    World world;
    Health& h = MakeHealth(world);
    h.Owner().AddComponent<Shield>();
    // The hit itself has to switch the component back on; the test never enables it again.
    h.SetEnabled(false);
    Journal j;
    j.Watch(h);
    h.ApplyDamage(40);
    EXPECT_TRUE(h.Enabled());
    // The shield turns 40 into 20, so 80 is left.
    EXPECT_EQ(h.GetCurrentHealthNumeric(), 80.0f);
    EXPECT_EQ(j.events[0], "damage 20 type 0") << "OnDamage carries the damage after absorption";
}

TEST(Health, TargetBoneIsTheHipsOfAnAnimatedCharacter) {
    World world;
    Health& plain = MakeHealth(world, 100, "Crate");
    // With neither an animator nor hips, the target falls back to the object itself.
    EXPECT_EQ(plain.GetTargetBone(), &plain.Owner());
    Health& person = MakeHealth(world, 100, "Person");
    person.Owner().AddComponent<Engine::Animator>();
    GameObject& hips = world.CreateObject("Hips", &person.Owner());
    EXPECT_EQ(person.GetTargetBone(), &hips);
}

TEST(Health, ApplyDamageMessageReachesItAndRedirectsRelay) {
    World world;
    Health& h = MakeHealth(world, 100, "Car");
    GameObject& door = world.CreateObject("Door", &h.Owner());
    auto& redirect = door.AddComponent<App::Weapons::ApplyDamageRedirect>();
    redirect.targetGO.Set(&h.Owner());
    world.Tick(Frame);

    // The door has no Health, so the message only counts if its redirect passes it on to the car:
    // 100 - 30 leaves 70.
    door.SendMessage("ApplyDamage", 30.0f);
    EXPECT_EQ(h.GetCurrentHealthNumeric(), 70.0f);
    EXPECT_EQ(redirect.GetHealth(), &h);

    // A ring of redirects relays once and stops.
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    auto& ra = a.AddComponent<App::Weapons::ApplyDamageRedirect>();
    auto& rb = b.AddComponent<App::Weapons::ApplyDamageRedirect>();
    ra.targetGO.Set(&b);
    rb.targetGO.Set(&a);
    a.SendMessage("ApplyDamage", 1.0f);  // would recurse for ever without the guard

    LogCapture log;
    // The redirect on B looks for a Health on its target, A, which carries only a redirect. The
    // result is null and the error names A, not B.
    EXPECT_EQ(rb.GetHealth(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Component 'Health' not found on game object with name 'A'."));
}

TEST(EnergyScript, RecoversEveryFrameAndStaysInRange) {
    World world;
    auto& e = world.CreateObject("Hero").AddComponent<App::Util::EnergyScript>();
    world.Tick(Frame);
    EXPECT_TRUE(e.Full());
    e.ConsumeEnergy(5.0f);
    // Asking for more than the pool holds empties it and leaves no debt for recovery to pay off
    // first.
    EXPECT_EQ(e.currentEnergy, 0.0f);
    for (int i = 0; i < 10; ++i) world.Tick(0.1f);
    // Ten ticks of 0.1 s make one second, so the default recovery is 0.08 per second.
    EXPECT_NEAR(e.currentEnergy, 0.08f, 1e-4f);
    e.Recover(10.0f);
    EXPECT_EQ(e.currentEnergy, 1.0f);
}

// Recovery runs during use, so these are net rates. Flight loses 0.05 per second: 19.9 s takes
// 0.995 and leaves 0.005. The laser loses 0.27 per second: 3.6 s takes 0.972 and leaves 0.028.
TEST(EnergyScript, FlightAndLaserDrainAtTheirNetRates) {
    struct Case {
        const char* name;
        bool laser;
        float seconds;     // of continuous use, recovery included
        float expectLeft;  // energy left
    };
    const Case cases[] = {
        {"19.9 s of flight leaves a little", false, 19.9f, 0.005f},
        {"20 s of flight empties the pool", false, 20.0f, 0.0f},
        {"3.6 s of laser leaves a little", true, 3.6f, 1.0f - 0.27f * 3.6f},
        {"3.75 s of laser empties the pool", true, 3.75f, 0.0f},
    };
    for (const Case& c : cases) {
        World world;
        auto& e = world.CreateObject("Hero").AddComponent<App::Util::EnergyScript>();
        // A tick of zero length runs the first frame without letting time pass, so the drain
        // starts from a full pool.
        world.Tick(0.0f);
        // Rounded, not truncated: a float quotient such as 19.9 / 0.02 may land just below 995 and
        // lose a frame.
        const int frames = static_cast<int>(std::lround(c.seconds / 0.02f));
        for (int i = 0; i < frames; ++i) {
            c.laser ? e.ConsumeLaserEnergy(0.02f) : e.ConsumeFlyEnergy(0.02f);
            // Recovery happens in this tick, after the drain. An emptied pool therefore ends a
            // frame with about 0.08 * 0.02 = 0.0016, which the tolerance of 0.004 below allows
            // for.
            world.Tick(0.02f);
        }
        EXPECT_NEAR(e.currentEnergy, c.expectLeft, 0.004f) << c.name;
        EXPECT_GE(e.currentEnergy, 0.0f) << c.name;
    }
}

TEST(EnergyScript, SmoothMaximumKeepsTheFraction) {
    World world;
    auto& e = world.CreateObject("Hero").AddComponent<App::Util::EnergyScript>();
    // No tick runs in this test, so recovery cannot disturb the fractions.
    e.ConsumeEnergy(0.5f);
    e.SetMaxEnergySmoothly(2.0f);
    // Half of the old maximum becomes half of the new one: 0.5 of 1 turns into 1 of 2.
    EXPECT_FLOAT_EQ(e.currentEnergy, 1.0f);
    EXPECT_FLOAT_EQ(e.GetCurrentEnergy(), 0.5f);
    e.SetMaxEnergySmoothly(0.0f);
    EXPECT_EQ(e.GetCurrentEnergy(), 0.0f);
    // Scaling from a maximum of zero would need 1 / 0, and multiplying that by zero energy gives
    // NaN.
    e.SetMaxEnergySmoothly(1.0f);
    EXPECT_FALSE(std::isnan(e.currentEnergy)) << "growing from an empty maximum divides by nothing";
}

namespace {

// Reports one collider to the zone in each physics step while `inside` is set, as the physics layer would.
struct ZoneFeeder : Component {
    // Must be set before a tick in which inside holds anything, since the step dereferences it
    // without a check. The feeder owns neither the zone nor the listed components.
    App::Util::AttackZone* zone = nullptr;
    std::vector<Component*> inside;
    void OnPhysicsStep() override {
        for (Component* c : inside) zone->ReportStay(*c);
    }
};

// ReportStay accepts a plain component, so an empty one is enough to say which object stands in
// the zone.
struct ColliderStandIn : Component {};

}  // namespace

TEST(AttackZone, RemembersTaggedTargetsWithHealthUntilOneStepAfterTheyLeave) {
    App::Tags::DefineAll();
    World world;
    GameObject& fighter = world.CreateObject("Fighter");
    GameObject& zoneObj = world.CreateObject("Zone", &fighter);
    auto& zone = zoneObj.AddComponent<App::Util::AttackZone>();
    zone.targetTags = {"Enemy", "Player"};
    zone.primaryTargetTag = "Player";
    // The feeder runs after the zone's own step, as the stay calls follow the step calls.
    auto& feeder = world.CreateObject("Physics").AddComponent<ZoneFeeder>();
    feeder.zone = &zone;

    GameObject& ped = world.CreateObject("Ped");
    ped.SetTag("Enemy");
    Health& pedHealth = ped.AddComponent<Health>();
    auto& pedCollider = ped.AddComponent<ColliderStandIn>();
    GameObject& crate = world.CreateObject("Crate");
    crate.SetTag("Enemy");
    auto& crateCollider = crate.AddComponent<ColliderStandIn>();  // no health: ignored

    GameObject& hero = world.CreateObject("Hero");
    hero.SetTag("Player");
    Health& heroHealth = hero.AddComponent<Health>();
    GameObject& limb = world.CreateObject("Limb", &hero);
    limb.SetTag("Player");
    // The limb has the right tag but no Health, so the zone can accept it only by following the
    // redirect to the hero.
    limb.AddComponent<App::Weapons::ApplyDamageRedirect>().targetGO.Set(&hero);
    auto& limbCollider = limb.AddComponent<ColliderStandIn>();

    world.Tick(0.02f);
    EXPECT_FALSE(zone.IsIn());
    feeder.inside = {&crateCollider};
    world.Tick(0.02f);
    EXPECT_FALSE(zone.IsIn()) << "a target without health is ignored";

    // Enemy is among the target tags but is not the primary one, so the ped fills the zone without
    // filling its primary slot.
    feeder.inside = {&pedCollider};
    world.Tick(0.02f);
    EXPECT_TRUE(zone.IsIn());
    EXPECT_FALSE(zone.IsInPrimary());
    EXPECT_EQ(zone.TargetHealth(), &pedHealth);

    feeder.inside = {&limbCollider};
    world.Tick(0.02f);
    EXPECT_TRUE(zone.IsInPrimary());
    EXPECT_EQ(zone.TargetHealth(), &heroHealth) << "found through the redirect";
    EXPECT_EQ(zone.PrimaryTargetHealth(), &heroHealth);

    feeder.inside.clear();
    // The last report came after the zone's step in the previous tick, so this step still counts
    // it. The next step finds no newer report and forgets both targets.
    world.Tick(0.02f);
    EXPECT_TRUE(zone.IsIn()) << "one more physics step";
    world.Tick(0.02f);
    EXPECT_FALSE(zone.IsIn());
    EXPECT_FALSE(zone.IsInPrimary());
    EXPECT_EQ(zone.TargetHealth(), nullptr);
}

TEST(AttackZone, WithoutPrimaryTagAnyTargetIsPrimary) {
    World world;
    auto& zone = world.CreateObject("Zone").AddComponent<App::Util::AttackZone>();
    EXPECT_FALSE(zone.IsInPrimary());
    GameObject& hero = world.CreateObject("Hero");
    hero.SetTag("Player");
    hero.AddComponent<Health>();
    // Reported directly and without a tick, so the answer changes as soon as the report arrives.
    // The zone keeps its default target tags, which accept Player.
    zone.ReportStay(hero.AddComponent<ColliderStandIn>());
    EXPECT_TRUE(zone.IsInPrimary());
}

TEST(AttackZone, DeepZonesSwitchOffAfterThreeSecondsShallowOnesStay) {
    World world;
    GameObject& root = world.CreateObject("Character");
    GameObject& shallow = world.CreateObject("Zone", &root);
    shallow.AddComponent<App::Util::AttackZone>();
    GameObject& hand = world.CreateObject("Hand", &root);
    // This zone is two levels below the character and the other just one; that depth is the only
    // difference between them.
    GameObject& deep = world.CreateObject("HandZone", &hand);
    deep.AddComponent<App::Util::AttackZone>();
    world.Tick(0.1f);
    for (int i = 0; i < 28; ++i) world.Tick(0.1f);  // 2.9 s after the first run
    EXPECT_TRUE(deep.ActiveSelf());
    // Takes the total from 2.9 s to 3.05 s, just past the limit.
    world.Tick(0.15f);
    EXPECT_FALSE(deep.ActiveSelf());
    EXPECT_TRUE(shallow.ActiveSelf());
}

TEST(DeathBloodManager, ShowsBloodForThreeSecondsAfterDeath) {
    World world;
    GameObject& ped = world.CreateObject("Ped");
    Health& h = ped.AddComponent<Health>();
    GameObject& blood = world.CreateObject("Blood", &ped);
    auto& mgr = ped.AddComponent<App::Util::DeathBloodManager>();
    mgr.bloodObject.Set(&blood);
    world.Tick(Frame);
    EXPECT_FALSE(blood.ActiveSelf());
    // The manager hides the blood on its first tick and then switches itself off; the death event
    // has to wake it.
    EXPECT_FALSE(mgr.Enabled());

    h.Kill();
    // Checked without a tick in between: the blood appears while Kill is still raising the death.
    EXPECT_TRUE(blood.ActiveSelf());
    for (int i = 0; i < 29; ++i) world.Tick(0.1f);
    EXPECT_TRUE(blood.ActiveSelf());
    // 2.9 s have passed since the death; this tick brings it to 3.05 s, and one more frame follows
    // before the blood is checked.
    world.Tick(0.15f);
    world.Tick(Frame);
    EXPECT_FALSE(blood.ActiveSelf());
    EXPECT_FALSE(mgr.Enabled());

    // Needed before the second Kill, because killing the dead raises nothing and the blood would
    // stay hidden.
    h.ResetStates();
    h.Kill();
    EXPECT_TRUE(blood.ActiveSelf());
    auto& resetor = ped.AddComponent<App::Spawn::Resetor>();
    // One call reaches the other components of the object: the blood goes at once, without its
    // three seconds, and the Health revives.
    resetor.ResetStates();  // a pool hands the body out again
    EXPECT_FALSE(blood.ActiveSelf());
    EXPECT_FALSE(h.Dead());
}

TEST(DeadTrigger, KillsPlayersAndPeopleOnly) {
    App::Tags::DefineAll();
    World world;
    auto& zone = world.CreateObject("KillZone").AddComponent<DeadTrigger>();
    struct Case {
        const char* tag;
        bool dies;
    };
    // All four objects get a Health, so the tag alone decides who dies.
    const Case cases[] = {{"Player", true}, {"Enemy", true}, {"Vehicle", false}, {nullptr, false}};
    for (const Case& c : cases) {
        GameObject& o = world.CreateObject(c.tag ? c.tag : "untagged");
        if (c.tag) o.SetTag(c.tag);
        Health& h = o.AddComponent<Health>();
        int deaths = 0;
        Connection conn = h.OnDie.Connect([&] { ++deaths; });
        zone.ReportEnter(o.AddComponent<ColliderStandIn>());
        EXPECT_EQ(h.Dead(), c.dies) << (c.tag ? c.tag : "untagged");
        EXPECT_EQ(deaths, c.dies ? 1 : 0);
        if (c.dies) {
            EXPECT_EQ(h.DeathDamageType(), 0);
        }
    }
}

TEST(DamageBase, ImpactEffectByWhatWasHit) {
    App::Tags::DefineAll();
    App::WhoIs::Initialize();
    World world;
    const App::Weapons::ProjectileImpactScheme scheme{{"Fx/Concrete"}, {"Fx/Metal"}, {"Fx/Blood"}};
    // This path is in none of the scheme's effects, so falling back to it by mistake would show in
    // the cases below.
    const TemplateRef explosion{"Fx/Explosion"};
    auto tagged = [&](const char* name, const char* tag, GameObject* parent = nullptr) -> GameObject& {
        GameObject& o = world.CreateObject(name, parent);
        if (tag) o.SetTag(tag);
        return o;
    };
    GameObject& ped = tagged("Ped", "Enemy");
    GameObject& bone = tagged("Bone", "RagdollPart", &ped);
    GameObject& car = tagged("Car", "Vehicle");
    GameObject& body = tagged("Body", "VehicleCollider", &car);
    GameObject& lamp = tagged("Lamp", "Lamp");
    GameObject& wall = tagged("Wall", nullptr);
    struct Case {
        GameObject* hit;
        const char* effect;
    };
    // Bone and Body carry only part tags and get the effect of the parent they belong to. The lamp
    // counts as metal, and the untagged wall falls through to concrete.
    const Case cases[] = {{&ped, "Fx/Blood"},  {&bone, "Fx/Blood"}, {&car, "Fx/Metal"},
                          {&body, "Fx/Metal"}, {&lamp, "Fx/Metal"}, {&wall, "Fx/Concrete"}};
    for (const Case& c : cases)
        EXPECT_EQ(DamageBase::ResolveImpactTemplate(*c.hit, explosion, &scheme).path, c.effect) << c.hit->Name();
    // Without a scheme the given template is used as it is, even for a ped that would otherwise
    // bleed.
    EXPECT_EQ(DamageBase::ResolveImpactTemplate(ped, explosion, nullptr).path, "Fx/Explosion");

    auto& shot = world.CreateObject("Shot").AddComponent<DamageBase>();
    shot.IgnoreTag = {"Player"};
    GameObject& hero = tagged("Hero", "Player");
    EXPECT_FALSE(shot.DoDamageCheck(hero));
    EXPECT_TRUE(shot.DoDamageCheck(ped));
    // Neither value was set here, so these two checks pin the defaults.
    EXPECT_EQ(shot.Damage, 20);
    EXPECT_EQ(shot.TargetTag, std::vector<std::string>{"Enemy"});
}
