/*
 * Covers small engine helpers that have no World: random numbers, events with self-detaching
 * connections, JSON reading, logging and type names. Most checks concern the edges, such as empty
 * ranges, listeners that leave during a call and malformed text. LogCapture collects the messages
 * logged during a test so that they can be counted and searched.
 */
#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeName.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

using namespace Engine;

namespace App::Player {
struct PlayerController {};
}  // namespace App::Player

TEST(RandomTest, RangesAndDeterminism) {
    // a and b share a seed and must draw in step: each call on a is matched by one on b, even
    // where the result is dropped. Leaving one out would break the EXPECT_EQ in the next round.
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        float fa = a.Range(-2.0f, 3.0f);
        float fb = b.Range(-2.0f, 3.0f);
        EXPECT_EQ(fa, fb);
        differs |= fa != c.Range(-2.0f, 3.0f);
        EXPECT_GE(fa, -2.0f);
        EXPECT_LT(fa, 3.0f);
        int ia = a.Range(0, 3);
        b.Range(0, 3);
        EXPECT_GE(ia, 0);
        // The upper bound is excluded for ranges, while Value below may return exactly 1.
        EXPECT_LT(ia, 3);
        float v = a.Value();
        b.Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        glm::vec3 s = a.InsideUnitSphere();
        b.InsideUnitSphere();
        EXPECT_LE(glm::length(s), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(differs);
    // An empty range gives its lower bound, and a reversed one gives its first argument.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(3.0f, 1.0f), 3.0f);
}

TEST(RandomTest, IntRangeCoversEveryValue) {
    Random r(1);
    int seen[4] = {};
    // 400 draws over four values average 100 each, so more than 50 leaves ample room for chance.
    for (int i = 0; i < 400; ++i) ++seen[r.Range(0, 4)];
    for (int s : seen) EXPECT_GT(s, 50);
}

TEST(EventTest, ConnectionsDetachThemselvesAndMayDetachDuringRaise) {
    Event<int> e;
    int a = 0, b = 0;
    Connection ca = e.Connect([&](int v) { a += v; });
    // Declared before it is connected, so that the lambda can capture it and disconnect it from
    // inside the call.
    Connection cb;
    cb = e.Connect([&](int v) {
        b += v;
        cb.Disconnect();  // a listener detaching itself mid-raise
    });
    e.Invoke(1);
    e.Invoke(1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    {
        Connection scoped = e.Connect([&](int) { a += 100; });
        // Raising with 0 adds nothing through ca, so the step from 2 to 102 comes from the scoped
        // listener alone.
        e.Invoke(0);
        EXPECT_EQ(a, 102);
    }
    e.Invoke(1);
    EXPECT_EQ(a, 103) << "a connection leaving scope detaches";
    EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(EventTest, ConnectionOutlivingItsEventIsHarmless) {
    Connection c;
    {
        Event<> e;
        c = e.Connect([] {});
    }
    // The event is already destroyed here, so the connection must not reach into it.
    c.Disconnect();
    SUCCEED();
}

TEST(JsonTest, TypedReadsNameFileAndPathOnMismatch) {
    LogCapture log;
    auto doc = JsonDocument::Parse(R"({"items":[{"price":"cheap","count":3,"ratio":0.5}],"name":"x"})", "shop.json");
    ASSERT_TRUE(doc.Ok());
    JsonValue item = doc.Root()["items"][0];
    EXPECT_EQ(item["count"].Int(-1), 3);
    EXPECT_FLOAT_EQ(item["ratio"].Float(), 0.5f);
    // A value of the wrong type yields the fallback and logs an error.
    EXPECT_EQ(item["price"].Int(7), 7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "shop.json: /items/0/price: expected an integer"));
    EXPECT_EQ(item["missing"].Int(9), 9) << "an optional read of a missing value is silent";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(item["ratio"].Int(1), 1) << "0.5 is not an integer";
    int out = 0;
    EXPECT_FALSE(doc.Root()["nope"].Read(out));
    // The three are price and ratio read as integers, and Read on "nope", which has no fallback
    // and so counts a missing value as an error.
    EXPECT_EQ(doc.ReadErrors(), 3);
    // An index past the end can still be chained; the fallback comes out at the last step.
    EXPECT_EQ(doc.Root()["items"][5]["x"].String("d"), "d");
}

TEST(JsonTest, BadInputNeverThrows) {
    LogCapture log;
    const char* bad[] = {"", "{", "[1,2", "{\"a\":}", "\xff\xfe", "nul"};
    for (const char* text : bad) {
        auto doc = JsonDocument::Parse(text, "bad.json");
        EXPECT_FALSE(doc.Ok()) << text;
        // A failed document still has a Root that can be read, and it yields fallbacks.
        EXPECT_EQ(doc.Root()["a"].Int(4), 4);
    }
    // Only zeros may follow a NUL byte: other data after one is not skipped unread.
    using namespace std::string_literals;
    // The s suffix keeps the bytes after an embedded NUL; a plain C string would end there.
    for (const std::string& text : {"{\"a\":1}\0\0\xff garbage"s, "{\"a\":1}\0 "s, "\0{\"a\":1}"s}) {
        auto doc = JsonDocument::Parse(text, "nul.json");
        EXPECT_FALSE(doc.Ok()) << text.size();
        EXPECT_EQ(doc.Root()["a"].Int(4), 4);
    }
    // Spaces and a digit are valid JSON, so the failure comes from the limit of 10 against 101
    // bytes.
    std::string bigText(100, ' ');
    bigText.push_back('1');
    auto big = JsonDocument::Parse(bigText, "big.json", 10);
    EXPECT_FALSE(big.Ok());
    // Six bad texts, three with NUL bytes and one too long make ten failed parses, each with at
    // least one error.
    EXPECT_GE(log.Count(LogLevel::Error), 10);
    auto missing = JsonDocument::LoadFile("/nonexistent/file.json");
    EXPECT_FALSE(missing.Ok());
}

TEST(JsonTest, IntegerRangeIsChecked) {
    LogCapture log;
    auto doc = JsonDocument::Parse(R"({"big":4294967296,"neg":-5,"whole":3.0})", "n.json");
    // 4294967296 is 2^32, too large for Int but not for Int64. 3.0 passes because it has no
    // fraction.
    EXPECT_EQ(doc.Root()["big"].Int(1), 1);
    EXPECT_EQ(doc.Root()["neg"].Int(1), -5);
    EXPECT_EQ(doc.Root()["whole"].Int(1), 3);
    EXPECT_EQ(doc.Root()["big"].Int64(1), 4294967296LL);
}

TEST(LogTest, CaptureSeesLevelsAndCounts) {
    // The counters are shared by the whole process, so messages from earlier tests would otherwise
    // be included.
    Log::ResetCounts();
    LogCapture log;
    Log::Info("hello {}", 1);
    Log::Warning("careful");
    Log::Error("Service '{}' was not found.", "CrimeManager");
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Service 'CrimeManager' was not found."));
    EXPECT_EQ(Log::ErrorCount(), 1);
    EXPECT_EQ(Log::WarningCount(), 1);
}

TEST(TypeNameTest, ShortNameDropsNamespaces) {
    EXPECT_EQ(ShortTypeName<App::Player::PlayerController>(), "PlayerController");
    EXPECT_EQ(ShortTypeName<int>(), "int");
}
