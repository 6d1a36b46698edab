/*
 * Pins the stored text form of a string array: a Base64 header with UTF-16 lengths, a bar, then
 * the items run together. Encode and Decode are checked as inverses on shared cases, then Decode
 * alone on damaged text and Encode alone at its length limit. Decode reports failure as an empty
 * array plus a logged error, while Encode returns no value.
 */
#include "game/economy/StringArrayCodec.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using App::SaveSystem::StringArrayCodec;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {
const std::string Key = "SaveRoot>playerSave|Param:buyedClothes";
}

TEST(StringArrayCodec, EncodesHeaderOfUtf16LengthsThenPayload) {
    struct Case {
        std::vector<std::string> entries;
        std::string stored;
    };
    const Case cases[] = {
        {{}, "Aw==|"},
        {{"A", "BC"}, "AwEC|ABC"},
        {{"衬衫"}, "AwI=|衬衫"},                                        // two BMP characters, six bytes
        {{"shirt_红", "hat\U0001F600"}, "AwcF|shirt_红hat\U0001F600"},  // the astral character counts two
        {{""}, "AwA=|"},
    };
    for (const Case& c : cases) {
        auto text = StringArrayCodec::Encode(c.entries, Key);
        ASSERT_TRUE(text.has_value()) << c.stored;
        EXPECT_EQ(*text, c.stored);
        LogCapture log;
        EXPECT_EQ(StringArrayCodec::Decode(c.stored, Key), c.entries) << c.stored;
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.stored;
    }
}

// Each failure logs exactly one error. In AwEC|AB the lengths 1 and 2 ask for three units but only
// two are there, and in the surrogate case a length of 1 would split a character that takes two.
TEST(StringArrayCodec, CorruptAndForeignValuesReadEmptyWithTheirMessages) {
    const std::string corrupt = "Corrupt preference file for " + Key;
    const std::string foreign = Key + " is not a string array";
    struct Case {
        const char* name;
        std::string stored;
        std::string message;
    };
    const Case cases[] = {
        {"no bar", "AwEC", corrupt},
        {"empty text", "", corrupt},
        {"bar at 0", "|ABC", corrupt},
        {"bar at 3", "AwE|A", corrupt},
        {"header not Base64", "Aw!!|A", corrupt},
        {"header length not a multiple of 4", "AwECA|A", corrupt},
        {"type byte 7", "BwEC|ABC", foreign},
        {"entry runs past the end", "AwEC|AB", corrupt},
        {"length ends inside a surrogate pair", "AwE=|\U0001F600", corrupt},
        {"payload not UTF-8", std::string("AwE=|\xff"), corrupt},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_TRUE(StringArrayCodec::Decode(c.stored, Key).empty()) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.name;
    }
}

// The length of 1 takes A, and the remaining BC is dropped without an error, unlike a payload that
// is too short.
TEST(StringArrayCodec, LongerPayloadThanTheHeaderNeedsIsIgnored) {
    LogCapture log;
    EXPECT_EQ(StringArrayCodec::Decode("AwE=|ABC", Key), std::vector<std::string>{"A"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(StringArrayCodec, RefusesEntriesOf256UnitsOrInvalidText) {
    const std::string ok255(255, 'x');
    // Takes 765 bytes but only 255 units, so accepting it shows that the limit counts UTF-16
    // units, not bytes.
    std::string han255;
    for (int i = 0; i < 255; ++i) han255 += "红";
    std::string astral128;
    for (int i = 0; i < 128; ++i) astral128 += "\U0001F600";  // 256 code units in 128 characters

    LogCapture log;
    EXPECT_TRUE(StringArrayCodec::Encode({ok255}, Key).has_value());
    EXPECT_TRUE(StringArrayCodec::Encode({han255}, Key).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // One bad entry refuses the whole array, even though the first entry alone would be fine.
    EXPECT_FALSE(StringArrayCodec::Encode({"a", ok255 + "x"}, Key).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Strings cannot be longer than 255 characters when setting " + Key));
    EXPECT_FALSE(StringArrayCodec::Encode({astral128}, Key).has_value());
    // A lead byte with nothing after it is not valid UTF-8, so this entry is refused for its
    // content, not its length.
    EXPECT_FALSE(StringArrayCodec::Encode({std::string("\xc3")}, Key).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 3);

    EXPECT_TRUE(StringArrayCodec::IsStorableEntry(han255));
    EXPECT_FALSE(StringArrayCodec::IsStorableEntry(astral128));
    EXPECT_FALSE(StringArrayCodec::IsStorableEntry("\xed\xa0\x80"));  // an encoded lone surrogate
}
