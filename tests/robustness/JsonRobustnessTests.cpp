// The JSON reader under damaged input: every parse answers (never throws), a refused text has an error
// and logs it, and every typed read of an accepted document answers a value or its default.
#include "Mutator.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

const char* sample = R"({
  "version": 1, "name": "Small City", "ratio": 0.25, "big": 1234567890123, "neg": -17, "flag": true,
  "none": null, "list": [1, 2.5, "three", false, null, [4, [5]], {"six": 6}],
  "nested": {"a": {"b": {"c": [{"d": "deep"}]}}}, "unicode": "Ga\u00dfe \u4e2d\u6587 \ud83d\ude00",
  "empty": {}, "emptyList": [], "escapes": "tab\tquote\"slash\\/"
})";

// Reads every value of the document with every typed read, to a bounded depth, without recursion.
int WalkEverything(const JsonValue& root) {
    int visited = 0;
    std::vector<std::pair<JsonValue, int>> stack{{root, 0}};
    while (!stack.empty() && visited < 20000) {
        auto [v, depth] = stack.back();
        stack.pop_back();
        ++visited;
        float f = v.Float(-1.0f);
        double d = v.Double(-1.0);
        int i = v.Int(-1);
        int64_t i64 = v.Int64(-1);
        bool b = v.Bool(false);
        std::string s = v.String("fallback");
        // A wrong-typed read keeps the default; a right-typed one gives a finite number.
        if (!v.IsNumber()) {
            EXPECT_EQ(f, -1.0f);
            EXPECT_EQ(d, -1.0);
            EXPECT_EQ(i, -1);
            EXPECT_EQ(i64, -1);
        } else {
            EXPECT_TRUE(std::isfinite(d)) << v.Path();
            EXPECT_TRUE(std::isfinite(f)) << v.Path();
        }
        if (!v.IsString()) {
            EXPECT_EQ(s, "fallback");
        }
        if (!v.IsBool()) {
            EXPECT_FALSE(b);
        }
        (void)v.IsNull();
        (void)v.IsInteger();
        (void)v.File();
        if (depth < 32) (void)v.Dump();
        // Out-of-range members and indices do not exist.
        EXPECT_FALSE(v[v.Size() + 7].Exists());
        EXPECT_FALSE(v["\xFF no such key"].Exists());
        if (depth >= 256) continue;  // deep enough to show the reads work; the parse itself went all the way
        if (v.IsObject()) {
            for (const std::string& k : v.Keys()) stack.push_back({v[k], depth + 1});
        } else if (v.IsArray()) {
            for (size_t n = 0; n < v.Size() && n < 64; ++n) stack.push_back({v[n], depth + 1});
        }
    }
    return visited;
}

}  // namespace

TEST(JsonRobustness, TheSampleIsValid) {
    const JsonDocument doc = JsonDocument::Parse(sample, "sample.json");
    ASSERT_TRUE(doc.Ok()) << doc.Error();
    EXPECT_EQ(doc.Root()["nested"]["a"]["b"]["c"][0]["d"].String(), "deep");
    // The walk reads every value with every type on purpose: each wrong-typed read names file and path.
    LogCapture log;
    EXPECT_GT(WalkEverything(doc.Root()), 20);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sample.json: /version: expected a string"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sample.json: /name: expected a number"));
}

TEST(JsonRobustness, MutatedTextsParseOrAreRefusedAndEveryReadAnswers) {
    const std::vector<std::string> cases = Robust::MutatedCases(sample, 0x5C150A, 200, 1200);
    LogCapture log;
    int refused = 0;
    for (size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE("case " + std::to_string(n));
        JsonDocument doc;
        ASSERT_NO_THROW(doc = JsonDocument::Parse(cases[n], "mutated.json"));
        if (!doc.Ok()) {
            ++refused;
            EXPECT_FALSE(doc.Error().empty());
            EXPECT_FALSE(doc.Root().Exists());
            EXPECT_TRUE(log.Contains(LogLevel::Error, "mutated.json: "));
        } else {
            ASSERT_NO_THROW(WalkEverything(doc.Root()));
        }
        log.Clear();
    }
    // Both sides are exercised: most damage is refused, much of it (token swaps, duplicated members) is not.
    EXPECT_GT(refused, static_cast<int>(cases.size()) / 4);
    EXPECT_LT(refused, static_cast<int>(cases.size()));
}

TEST(JsonRobustness, NamedHostileTexts) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"only whitespace", " \n\t ", false},
        {"number past double", "[1e999]", false},
        {"negative number past double", "{\"a\": -1e400}", false},
        {"integer past 64 bits", "[18446744073709551616]", true},  // read as a double
        {"lone surrogate escape", "[\"\\ud800\"]", false},
        {"raw invalid UTF-8", "[\"\xC3\x28\"]", false},
        {"overlong UTF-8", "[\"\xC0\xAF\"]", false},
        {"raw control character", std::string("[\"a\x01") + "b\"]", false},
        // The reader stops at a NUL byte: a zero-filled tail after a complete document is ignored, one
        // inside an unfinished document leaves it unfinished, and other data after one is refused.
        {"zero-filled tail", std::string("[1]\0\0\0", 6), true},
        {"data after a NUL", std::string("[1]\0[2]", 7), false},
        {"NUL inside the value", std::string("[1,\0 2]", 7), false},
        {"trailing garbage", "{} x", false},
        {"unclosed 100k arrays", std::string(100000, '['), false},
        // Regression: a valid document 100k arrays deep parsed, then Dump() (and any reader that
        // recurses per level) overflowed the stack. Deep documents are now refused at parse time.
        {"closed 100k arrays", std::string(100000, '[') + std::string(100000, ']'), false},
        {"512 levels", std::string(512, '[') + std::string(512, ']'), true},
        {"513 levels", std::string(513, '[') + std::string(513, ']'), false},
        {"brackets inside strings do not count", "[\"" + std::string(5000, '[') + "\\\"{\"]", true},
        {"nested 20k objects",
         [] {
             std::string s;
             for (int i = 0; i < 20000; ++i) s += "{\"a\":";
             s += "1";
             s += std::string(20000, '}');
             return s;
         }(),
         false},
        {"comment", "// x\n{}", false},
        {"NaN literal", "[NaN]", false},
        {"duplicate keys", "{\"a\":1,\"a\":\"two\"}", true},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonDocument doc;
        ASSERT_NO_THROW(doc = JsonDocument::Parse(c.text, "hostile.json"));
        EXPECT_EQ(doc.Ok(), c.ok) << doc.Error();
        if (doc.Ok()) WalkEverything(doc.Root());
    }
}

TEST(JsonRobustness, SizeCapRefusesTextAndFileBeforeParsing) {
    LogCapture log;
    const std::string text = "[" + std::string(5000, ' ') + "1]";
    const JsonDocument small = JsonDocument::Parse(text, "capped.json", 1000);
    EXPECT_FALSE(small.Ok());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "capped.json: larger than 1000 bytes"));
    EXPECT_TRUE(JsonDocument::Parse(text, "capped.json", text.size()).Ok());

    const std::string path = (std::filesystem::temp_directory_path() / "sc_robust_capped.json").string();
    { std::ofstream(path, std::ios::binary) << text; }
    EXPECT_FALSE(JsonDocument::LoadFile(path, 1000).Ok());
    EXPECT_TRUE(JsonDocument::LoadFile(path, 1u << 20).Ok());
    std::filesystem::remove(path);
    EXPECT_FALSE(JsonDocument::LoadFile(path).Ok());  // gone: refused, not a crash
}

TEST(JsonRobustness, ExtremeNumbersReadAsDefaultsWithAnError) {
    // Values that parse but do not fit the asked type keep the caller's default.
    const JsonDocument doc = JsonDocument::Parse(
        R"({"big": 1e300, "huge": 18446744073709551615, "past": 9223372036854775808, "int": 2147483648,
            "low": -2147483649, "fl": 3.5e38, "frac": 0.5, "min": -9223372036854775808})",
        "numbers.json");
    ASSERT_TRUE(doc.Ok());
    const JsonValue r = doc.Root();
    LogCapture log;
    EXPECT_EQ(r["big"].Int(7), 7);
    EXPECT_EQ(r["big"].Int64(7), 7);
    EXPECT_EQ(r["big"].Float(7.0f), 7.0f);
    EXPECT_EQ(r["huge"].Int64(7), 7);
    EXPECT_EQ(r["past"].Int64(7), 7);
    EXPECT_EQ(r["int"].Int(7), 7);
    EXPECT_EQ(r["low"].Int(7), 7);
    EXPECT_EQ(r["fl"].Float(7.0f), 7.0f);
    EXPECT_EQ(r["frac"].Int(7), 7);
    EXPECT_EQ(r["min"].Int64(7), INT64_MIN);
    EXPECT_EQ(log.Count(LogLevel::Error), 9);
}
