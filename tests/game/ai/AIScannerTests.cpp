// A person's perception of the hero: noise, distance zones, field of view, sight lines, shootability.
#include "AIYard.h"

#include "game/core/HeroNoise.h"
#include "game/core/WhoIs.h"
#include "game/player/PlayerMonitor.h"
#include "game/player/drivers/CarDriver.h"
#include "game/vehicles/VehicleComponents.h"

#include "engine/core/Json.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace AIYardTest;
using App::AI::AIScanner;
using App::AI::AIScannerZone;
using App::AI::AIScannerZonesAsset;

namespace {

// Near: all round, through walls. Middle: in view with a clear line to start, a clear line to keep.
// Far: only keeps a track, without a line.
std::shared_ptr<const AIScannerZonesAsset> TestZones() {
    // The third value of each row is the keep duration: 3, 2 and 1 s from the nearest zone out, so
    // the end of a track tells which zone renewed it. The second value is true just for the two
    // zones that can start a track.
    auto z = std::make_shared<AIScannerZonesAsset>();
    z->zones = {
        {10.0f, true, 3.0f, true, false, false},
        {40.0f, true, 2.0f, false, true, true},
        {60.0f, false, 1.0f, false, false, false},
    };
    return z;
}

// The yard has to stay declared before the person: members are initialized in declaration order,
// and the constructor takes the person from the yard.
struct Scanning {
    Yard yard;
    Person person;
    AIScanner* scanner = nullptr;

    // The person stands at the origin facing +Z. Game time is moved past the start's 2 s of "noise".
    Scanning() : person(yard.AddPerson({0.0f, 0.0f, 0.0f}, 0.0f)) {
        scanner = person.scanner;
        scanner->zones = TestZones();
        person.walker->SetEnabled(false);
        // The noise time starts at 0 and counts for 2 s. With less time gone, a hero within 25 m
        // would be heard and tracked whatever his zone, and the zone cases would prove nothing.
        yard.RunUntil(3.0f);
    }
    // The hero's static capsule follows its object at the next physics step.
    void PlaceHero(const Engine::Vec3& at) {
        // The tick also moves game time on by one fixed step, so a test that needs an exact noise
        // age sets it after this call.
        yard.hero->GetTransform().SetPosition(at);
        yard.Tick(1, Engine::Time::FixedStep);
    }
    // Enables the scanner and runs its first check (on the first enabled frame).
    void CheckOnce() {
        // The check happens inside the one tick, so Now() after this call is the time from which a
        // new track's end is counted.
        scanner->SetEnabled(true);
        yard.Tick();
    }
    // The box reaches from the ground to 3 m and 3 m to either side, so it cuts a line drawn along
    // z at chest height, 1.6 m.
    Engine::GameObject& Wall(float z) { return yard.AddBox("Wall", {0.0f, 1.5f, z}, {6.0f, 3.0f, 0.3f}); }
};

// Degrees are measured from +Z, the way the person faces, hence sine on x and cosine on z. 20 m at
// 29 degrees gives about (9.7, 0, 17.5).
Engine::Vec3 AtAngle(float distance, float degrees) {
    const float r = glm::radians(degrees);
    return {distance * std::sin(r), 0.0f, distance * std::cos(r)};
}

}  // namespace

// Both limits are exclusive or bracketed here: 24.9 m is heard and 25.0 m is not, an age of 1.9 s
// counts and 2.1 s does not. The hero is always behind, so sight cannot explain a track.
TEST(AIScanner, HearsARecentNoiseWithinItsHearingDistanceWhateverHeFaces) {
    struct Case {
        float behind;    // m behind the person
        float noiseAge;  // s before the check
        bool heard;
    } cases[] = {
        {20.0f, 0.0f, true},  {24.9f, 0.5f, true}, {25.0f, 0.0f, false},
        {30.0f, 0.0f, false}, {20.0f, 1.9f, true}, {20.0f, 2.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.behind << " m behind, noise " << c.noiseAge << " s old");
        Scanning s;
        s.scanner->zones.reset();  // no zones: only the ears can start a track
        s.PlaceHero({0.0f, 0.0f, -c.behind});
        // The check runs one frame from now, so the age is counted back from Now() + Frame.
        // Without that term each noise would be a frame older than its row says.
        App::HeroNoise::SetLastNoiseTime(s.yard.world, s.yard.Now() + Frame - c.noiseAge);
        s.CheckOnce();
        EXPECT_EQ(s.scanner->HasTrackToPlayer(), c.heard);
        if (c.heard) {
            // A heard noise gives a track of 4 s from the check, a length that none of the test
            // zones uses.
            EXPECT_NEAR(s.scanner->trackedUntil, s.yard.Now() + 4.0f, 1e-3f);
        }
    }
}

// Uses a bare Yard, because Scanning would already have run past the 2 s tested here. The hero is
// 20 m from one person and 50 m from the other, on either side of the 25 m hearing limit.
TEST(AIScanner, EveryScannerHearsDuringTheFirstTwoSecondsOfGameTime) {
    Yard yard;
    Person near = yard.AddPerson({0.0f, 0.0f, 0.0f});
    Person far = yard.AddPerson({0.0f, 0.0f, 30.0f});
    yard.hero->GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
    EXPECT_FLOAT_EQ(AIScanner::LastNoiseTime(yard.world), 0.0f);
    near.scanner->SetEnabled(true);
    far.scanner->SetEnabled(true);
    yard.RunUntil(1.0f);
    EXPECT_TRUE(near.scanner->HasTrackToPlayer()) << "the noise time starts at 0";
    EXPECT_FALSE(far.scanner->HasTrackToPlayer()) << "50 m away";
}

// The 29 and 31 degree rows bracket a half angle of 30 degrees either side of straight ahead. The
// middle zone includes its edge at 40 m, and the far zone refuses a new track even with the hero
// in plain view.
TEST(AIScanner, ZonesFieldOfViewAndSightLinesDecideANewTrack) {
    struct Case {
        const char* what;
        Engine::Vec3 hero;
        bool wall;  // a wall 3 m in front of the person, or behind him for a hero behind
        bool tracked;
    } cases[] = {
        {"near zone, behind him", {0.0f, 0.0f, -8.0f}, false, true},
        {"near zone, behind a wall", {0.0f, 0.0f, -8.0f}, true, true},
        {"middle zone, straight ahead", {0.0f, 0.0f, 20.0f}, false, true},
        {"middle zone, behind a wall", {0.0f, 0.0f, 20.0f}, true, false},
        {"middle zone, 29 degrees off", AtAngle(20.0f, 29.0f), false, true},
        {"middle zone, 31 degrees off", AtAngle(20.0f, 31.0f), false, false},
        {"middle zone, behind him", {0.0f, 0.0f, -20.0f}, false, false},
        {"middle zone's edge", {0.0f, 0.0f, 40.0f}, false, true},
        {"far zone starts no track", {0.0f, 0.0f, 50.0f}, false, false},
        {"beyond every zone", {0.0f, 0.0f, 70.0f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scanning s;
        s.PlaceHero(c.hero);
        // The sign of the hero's z picks the side, so the wall always lands between the two: at -3
        // m for the hero 8 m behind.
        if (c.wall) s.Wall(c.hero.z > 0.0f ? 3.0f : -3.0f);
        s.CheckOnce();
        EXPECT_EQ(s.scanner->HasTrackToPlayer(), c.tracked);
    }
}

// Each case first gains a track in the middle zone at 20 m, then moves the hero or adds a wall and
// watches what the second check does to the track's end.
TEST(AIScanner, ATrackIsRenewedWhereTheZoneAllowsAndAgesOtherwise) {
    struct Case {
        const char* what;
        float heroZ;
        bool wall;
        float keep;  // s of track the renewal gives; 0 = not renewed
    } cases[] = {
        {"middle zone with a clear line", 20.0f, false, 2.0f},
        {"middle zone needs a line to keep it", 20.0f, true, 0.0f},
        {"far zone keeps it without a line", 50.0f, true, 1.0f},
        {"near zone keeps it behind a wall", 8.0f, true, 3.0f},
        {"no zone: no renewal", 70.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scanning s;
        s.PlaceHero({0.0f, 0.0f, 20.0f});
        s.CheckOnce();
        ASSERT_TRUE(s.scanner->HasTrackToPlayer());
        // The middle zone grants 2 s, so the first check's time can be worked back from this value
        // as its end minus 2.
        const float firstUntil = s.scanner->trackedUntil;
        s.PlaceHero({0.0f, 0.0f, c.heroZ});
        if (c.wall) s.Wall(c.heroZ > 4.0f ? 3.0f : 2.0f);
        // Up to the frame of the next check, 0.8 s after the first.
        const float firstCheck = firstUntil - 2.0f;
        while (s.scanner->trackedUntil == firstUntil && s.yard.Now() < firstCheck + 0.85f) s.yard.Tick();
        // The second check comes 0.8 s after the first while the first track runs for 2 s, so the
        // track holds here even in the cases that were not renewed.
        EXPECT_TRUE(s.scanner->HasTrackToPlayer()) << "a track lasts at least until the check after its end";
        if (c.keep > 0.0f) {
            EXPECT_NEAR(s.scanner->trackedUntil, s.yard.Now() + c.keep, 1e-3f);
        } else {
            // A check that cannot renew leaves the old end alone; it neither shortens the track
            // nor clears it.
            EXPECT_FLOAT_EQ(s.scanner->trackedUntil, firstUntil);
        }
        // Counted from the first check, the track ends at 2.0 s and checks fall at about 0.8, 1.6
        // and 2.4 s. At 2.9 s the one at 2.4 s has therefore seen the expired track and dropped
        // it, unless renewals kept it going.
        s.yard.RunUntil(firstUntil + 0.9f);
        EXPECT_EQ(s.scanner->HasTrackToPlayer(), c.keep > 0.0f) << "the first check after the first track's end";
    }
}

TEST(AIScanner, ChecksOnItsFirstEnabledFrameAndThenEveryInterval) {
    Scanning s;
    s.PlaceHero({0.0f, 0.0f, 20.0f});
    s.CheckOnce();
    ASSERT_TRUE(s.scanner->HasTrackToPlayer());
    const float started = s.scanner->trackedUntil;
    // The two waits, 0.75 s and then 0.1 s more, sit on either side of the 0.8 s interval. A
    // renewal shows as a later end, since the hero stays in view in the middle zone.
    s.yard.RunUntil(s.yard.Now() + 0.75f);
    EXPECT_FLOAT_EQ(s.scanner->trackedUntil, started) << "no check before 0.8 s";
    s.yard.RunUntil(s.yard.Now() + 0.1f);
    EXPECT_GT(s.scanner->trackedUntil, started);
    // Disabled, the track ages and the flag keeps its last value until the next check.
    s.scanner->SetEnabled(false);
    s.yard.RunUntil(s.scanner->trackedUntil + 1.0f);
    EXPECT_TRUE(s.scanner->HasTrackToPlayer());
    // At 20 m behind, the middle zone could not start a track because he is out of view, and the
    // noise is too old to hear. An expired track has to be won anew, so it is lost.
    s.PlaceHero({0.0f, 0.0f, -20.0f});
    s.CheckOnce();
    EXPECT_FALSE(s.scanner->HasTrackToPlayer());
}

TEST(AIScanner, AParkedCarDoesNotBlockTheViewAWallDoes) {
    Scanning s;
    s.PlaceHero({0.0f, 0.0f, 20.0f});
    // The car spans 7.75 to 12.25 m along the line and is 2 m high, so it does cross a sight line
    // at 1.6 m. Besides size and place, its Vehicle tag is what sets it apart from a wall.
    Engine::GameObject& car = s.yard.AddBox("ParkedCar", {0.0f, 1.0f, 10.0f}, {2.0f, 2.0f, 4.5f});
    car.SetTag(App::Tags::Vehicle);
    s.scanner->SetTrackShootable(true);
    s.CheckOnce();
    EXPECT_TRUE(s.scanner->HasTrackToPlayer());
    EXPECT_TRUE(s.scanner->Shootable()) << "the car is not the hero's own";
    s.Wall(5.0f);
    // 0.85 s is just over the check interval, so the scanner has looked again with the wall in
    // place.
    s.yard.RunUntil(s.yard.Now() + 0.85f);
    EXPECT_FALSE(s.scanner->Shootable());
}

TEST(AIScanner, ShootableNeedsTheOptionAndAClearLineToTheHeroHimself) {
    Scanning s;
    s.PlaceHero({0.0f, 0.0f, 12.0f});
    s.CheckOnce();
    EXPECT_FALSE(s.scanner->Shootable()) << "not evaluated without TrackShootable";
    s.scanner->SetTrackShootable(true);
    // Turning the option on gives no answer by itself; the next check has to evaluate it, hence
    // the wait. Turning it off below needs no tick.
    s.yard.RunUntil(s.yard.Now() + 0.85f);
    EXPECT_TRUE(s.scanner->Shootable());
    s.scanner->SetTrackShootable(false);
    EXPECT_FALSE(s.scanner->Shootable()) << "turning the option off clears it at once";
}

// Being seen and being shootable part ways here: the hero's own car stops the line, which still
// counts as seeing him but not as a clear shot.
TEST(AIScanner, AHeroInACarIsSeenThroughItButNotShootable) {
    Scanning s;
    // The hero sits in a car 12 m ahead: his driver holds the car.
    Engine::GameObject& car = s.yard.AddBox("HeroCar", {0.0f, 0.9f, 12.0f}, {2.0f, 1.8f, 4.5f});
    car.SetTag(App::Tags::Vehicle);
    auto& vehicle = car.AddComponent<App::Vehicles::VehicleComponents>();
    App::Player::CarDriver* driver = nullptr;
    {
        Engine::LogCapture expected;  // the bare hero lacks the driver's body parts
        driver = &s.yard.hero->AddComponent<App::Player::CarDriver>();
        s.yard.hero->AddComponent<App::Player::PlayerMonitor>();
        s.yard.world.FlushCreations();
        App::ServiceLocator::Init();
        // The scanner is handed the model the locator returns after Init, so that it looks at the
        // hero with the driver added above.
        s.scanner->player = App::ServiceLocator::GetPlayerModel();
    }
    // These two fields stand in for getting into the car; no driving is simulated.
    driver->running = true;
    driver->vehicleComponents = &vehicle;
    s.PlaceHero({0.0f, 0.0f, 12.0f});

    Engine::Vec3 from, to;
    ASSERT_TRUE(s.scanner->SightLine(from, to));
    const Engine::Vec3 person = s.person.Position();
    EXPECT_NEAR(from.y - person.y, 2.0f, 1e-4f) << "2 m above the person";
    EXPECT_NEAR(from.z - person.z, 0.5f, 1e-2f) << "0.5 m along the direction";
    EXPECT_NEAR(to.y, 1.0f, 1e-4f) << "1 m above the hero's root";

    s.scanner->SetTrackShootable(true);
    s.CheckOnce();
    // The line drops from 2 m to 1 m over 11.5 m and meets the car's near face, 9.75 m ahead, at
    // about 1.2 m. The car is 1.8 m high there, so the hit is certain.
    const AIScanner::SightResult sight = s.scanner->SightTest();
    EXPECT_TRUE(sight.hit);
    EXPECT_TRUE(sight.vehicleHit);
    EXPECT_TRUE(s.scanner->HasTrackToPlayer());
    EXPECT_FALSE(s.scanner->Shootable());

    // vehicleComponents stays set, so running alone moves both ends of the line back to 1.6 m.
    driver->running = false;  // out of the car: the line aims at his chest again
    ASSERT_TRUE(s.scanner->SightLine(from, to));
    EXPECT_NEAR(from.y - person.y, 1.6f, 1e-4f);
    EXPECT_NEAR(to.y, 1.6f, 1e-4f);
}

// The receiver takes over a track only if the other scanner has one and it ends later. The last
// row has the later end but no track, which must not be enough.
TEST(AIScanner, ATrackHandedOverOnlyWhenItLastsLonger) {
    struct Case {
        float otherUntil;  // relative to now; the receiver's own track ends in 1 s
        bool otherTracks;
        bool taken;
    } cases[] = {{3.0f, true, true}, {0.5f, true, false}, {3.0f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.otherUntil << " tracks " << c.otherTracks);
        Scanning s;
        Person other = s.yard.AddPerson({5.0f, 0.0f, 0.0f});
        s.scanner->trackedUntil = s.yard.Now() + 1.0f;
        if (c.otherTracks) {
            other.scanner->zones = TestZones();
            s.PlaceHero({5.0f, 0.0f, 5.0f});
            other.scanner->SetEnabled(true);
            s.yard.Tick();
            ASSERT_TRUE(other.scanner->HasTrackToPlayer());
        }
        // Replaces the 3 s the near zone has just granted, so that the row alone decides which
        // track lasts longer.
        other.scanner->trackedUntil = s.yard.Now() + c.otherUntil;
        const float before = s.scanner->trackedUntil;
        s.scanner->UpdateByOtherScanner(*other.scanner);
        // The receiver's scanner was never enabled, so a track on it can only have come from the
        // handover.
        EXPECT_EQ(s.scanner->HasTrackToPlayer(), c.taken);
        EXPECT_FLOAT_EQ(s.scanner->trackedUntil, c.taken ? other.scanner->trackedUntil : before);
    }
}

// The inner block destroys the first world before the second is built. A noise time of 30 s
// carried over would lie in the future of a world that has run for only 3 s.
TEST(AIScanner, ANoiseOfAnEarlierWorldIsNotHeardInTheNext) {
    {
        Yard first;
        first.RunUntil(30.0f);
        App::HeroNoise::MakeNoise(first.world);
        EXPECT_FLOAT_EQ(AIScanner::LastNoiseTime(first.world), first.Now());
    }
    Scanning s;
    EXPECT_FLOAT_EQ(AIScanner::LastNoiseTime(s.yard.world), 0.0f);
}

// The 5 m zone stands behind the 10 m one and is never reached: 4 m already gets the first zone.
// Limits are inclusive, so 10.0 stays in the first zone and 10.01 falls through to the third.
TEST(AIScannerZonesAsset, TheFirstZoneInArrayOrderThatCoversTheDistanceApplies) {
    AIScannerZonesAsset z;
    z.zones = {{10.0f, true, 1.0f}, {5.0f, true, 2.0f}, {40.0f, false, 3.0f}};
    struct Case {
        float distance;
        float keep;  // of the zone found, 0 = none
    } cases[] = {{0.0f, 1.0f}, {4.0f, 1.0f}, {10.0f, 1.0f}, {10.01f, 3.0f}, {40.0f, 3.0f}, {40.01f, 0.0f}};
    for (const Case& c : cases) {
        const AIScannerZone* zone = z.GetZone(c.distance);
        EXPECT_EQ(zone ? zone->keepTrackDuration : 0.0f, c.keep) << c.distance;
    }
}

TEST(AIScannerZonesAsset, BadZonesAreLoggedAndSkippedAndTheAuthoredAssetLoadsCleanly) {
    {
        Engine::LogCapture log;
        Engine::JsonDocument doc = Engine::JsonDocument::Parse(
            R"({"zones": [{"maxDistance": 10, "keepTrackDuration": 2, "trackNew": true},
                          {"maxDistance": -1, "keepTrackDuration": 2}, {"keepTrackDuration": 2}, 7]})",
            "zones-test.json");
        const AIScannerZonesAsset z = AIScannerZonesAsset::FromJson(doc.Root());
        ASSERT_EQ(z.zones.size(), 1u);
        EXPECT_TRUE(z.zones[0].trackNew);
        // One error each for the negative distance, the missing distance and the entry that is no
        // object. The valid first zone survives its bad neighbours.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3);
        EXPECT_TRUE(log.Contains("zones-test.json: /zones/1/maxDistance"));
    }
    const AIScannerZonesAsset authored = AIScannerZonesAsset::Load();
    ASSERT_FALSE(authored.zones.empty());
    EXPECT_NE(authored.GetZone(0.0f), nullptr);
    EXPECT_NE(authored.GetZone(89.0f), nullptr) << "covers the 90 m within which people turn on the hero";
    // Array order decides which zone applies, so a larger zone listed earlier would hide the
    // smaller ones after it.
    for (size_t i = 1; i < authored.zones.size(); ++i)
        EXPECT_GT(authored.zones[i].maxDistance, authored.zones[i - 1].maxDistance) << "listed from the nearest out";
}

TEST(AIScanner, APersonTakenFromThePoolStartsWithoutATrackAndChecksAtOnce) {
    Scanning s;
    s.PlaceHero({0.0f, 0.0f, 12.0f});
    s.scanner->SetTrackShootable(true);
    s.CheckOnce();
    ASSERT_TRUE(s.scanner->HasTrackToPlayer());
    ASSERT_TRUE(s.scanner->Shootable());
    s.scanner->SetEnabled(false);
    s.scanner->ResetStates();
    EXPECT_FALSE(s.scanner->HasTrackToPlayer());
    EXPECT_FALSE(s.scanner->TrackShootable());
    EXPECT_FALSE(s.scanner->Shootable());
    EXPECT_FLOAT_EQ(s.scanner->trackedUntil, -1.0f);
    // Without a reset the next check would wait for the rest of the 0.8 s. A track after these few
    // frames shows that the timer was reset along with the state.
    s.yard.Tick(5);  // well inside the old check's interval
    s.CheckOnce();
    EXPECT_TRUE(s.scanner->HasTrackToPlayer()) << "the first enabled frame after a reset checks";
}
