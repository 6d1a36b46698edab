/*
 * Damages samples of text or binary data at random, so that readers can be tested on broken input.
 * Apply makes one change of a given kind to a copy; Mutate and MutateBytes stack several, each
 * working on the result of the one before, and MutatedCases builds a whole list from one seed.
 * MutateBytesInPlace has its own loop and keeps the length. The choices of a mutator all come from
 * its one random generator, so adding, dropping or reordering a draw changes the later results for
 * the same seed. Range leaves out its upper bound.
 */
#include "Mutator.h"

#include <algorithm>
#include <cstring>

namespace Robust {

namespace {

// Many entries sit just past a type's limit: 2147483648 is one more than a signed 32-bit integer
// holds, 18446744073709551616 is 2^64, and 3.5e38 is above the largest float, about 3.4e38. NaN
// and Infinity are not JSON numbers at all.
constexpr std::string_view HugeNumbers[] = {
    "1e999",
    "-1e999",
    "1e-400",
    "99999999999999999999999999",
    "-99999999999999999999999999",
    "2147483648",
    "-2147483649",
    "4294967296",
    "18446744073709551616",
    "9223372036854775808",
    "-9223372036854775809",
    "3.5e38",
    "-3.5e38",
    "1e308",
    "-0",
    "0.0000000000000000000000000000000000000000000001",
    "NaN",
    "Infinity",
    "340282366920938463463374607431768211456",
    "1.7976931348623157e308",
};

// The NUL entry needs its explicit length, since a view made from the bare literal would stop at
// the NUL and be empty. The last two entries are plain ASCII, so they only matter to a reader that
// decodes JSON escapes.
constexpr std::string_view BadUtf8[] = {
    "\xC3",                     // a lead byte without its continuation
    "\xFF",                     // never valid
    "\xFE\xFE",                 // never valid
    "\x80",                     // a lone continuation byte
    "\xC0\xAF",                 // overlong '/'
    "\xE0\x80\xAF",             // overlong, three bytes
    "\xED\xA0\x80",             // an encoded UTF-16 surrogate
    "\xF4\x90\x80\x80",         // above U+10FFFF
    "\xF0\x9F\x98",             // a four-byte sequence cut short
    std::string_view("\0", 1),  // an embedded NUL
    "\\ud800",                  // a JSON escape of a lone surrogate
    "\\uDFFF\\uD800",           // surrogates in the wrong order
};

// Each entry is a complete JSON value, so text with a value swapped for one can still parse and
// get as far as the reader's type and range checks.
constexpr std::string_view Tokens[] = {
    "null",
    "true",
    "false",
    "0",
    "-1",
    "1e999",
    "2147483648",
    "-2147483649",
    "3.5e38",
    "0.5",
    "\"\"",
    "\"x\"",
    "\"\\u0000\"",
    "[]",
    "{}",
    "[null]",
    "{\"\":null}",
    "[[[[[[[[1]]]]]]]]",
    "\"Key:Space\"",
    "\"-Pad:LeftX\"",
    "\"\xF0\x9F\x98\x80\"",
    "18446744073709551615",
};

// The lower-case range takes in the letters of true, false and null, so one test serves for both
// numbers and keywords.
bool IsTokenChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E' || (c >= 'a' && c <= 'z');
}

// A random JSON scalar's span in text: a quoted string or a run of number/keyword characters.
bool FindScalar(std::string_view text, Engine::Random& rng, size_t& begin, size_t& end) {
    if (text.empty()) return false;
    // A start near the end may have no value after it, so the search tries again from a new
    // position, up to 16 times.
    for (int attempt = 0; attempt < 16; ++attempt) {
        size_t at = static_cast<size_t>(rng.Range(0, static_cast<int>(text.size())));
        // Walk forward to the start of a value.
        while (at < text.size() && text[at] != '"' && !(text[at] >= '0' && text[at] <= '9') && text[at] != '-' &&
               text[at] != 't' && text[at] != 'f' && text[at] != 'n')
            ++at;
        if (at >= text.size()) continue;
        if (text[at] == '"') {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string. The skip can step past the end of the text, which the check below treats as
            // unterminated.
            size_t close = at + 1;
            while (close < text.size() && text[close] != '"') close += text[close] == '\\' ? 2 : 1;
            if (close >= text.size()) continue;
            begin = at;
            end = close + 1;
            return true;
        }
        // The start may fall inside a number: in 12345, starting at index 2 gives the span 345.
        size_t e = at;
        while (e < text.size() && IsTokenChar(text[e])) ++e;
        begin = at;
        end = e;
        return end > begin;
    }
    return false;
}

// A digit run for HugeNumber: the first number found from a random position.
bool FindNumber(std::string_view text, Engine::Random& rng, size_t& begin, size_t& end) {
    if (text.empty()) return false;
    size_t at = static_cast<size_t>(rng.Range(0, static_cast<int>(text.size())));
    // The scan wraps round to the beginning, so it finds a digit whenever the text has one.
    for (size_t n = 0; n < text.size(); ++n) {
        const size_t i = (at + n) % text.size();
        if (text[i] >= '0' && text[i] <= '9') {
            // The span grows both ways from the digit, but backwards it stops at an exponent
            // letter. In -12.5e3 a hit on the 2 takes the whole number, while a hit on the final 3
            // takes just that 3.
            size_t b = i;
            while (b > 0 && (IsTokenChar(text[b - 1]) && text[b - 1] != 'e' && text[b - 1] != 'E')) --b;
            size_t e = i;
            while (e < text.size() && IsTokenChar(text[e])) ++e;
            begin = b;
            end = e;
            return true;
        }
    }
    return false;
}

}  // namespace

// There is no default label, so a compiler that checks enum switches can report a kind without a
// name. Count and out-of-range values give "?".
const char* MutationName(Mutation m) {
    switch (m) {
        case Mutation::BitFlip: return "bit flip";
        case Mutation::Truncate: return "truncate";
        case Mutation::InsertBytes: return "insert bytes";
        case Mutation::DuplicateChunk: return "duplicate chunk";
        case Mutation::DeleteChunk: return "delete chunk";
        case Mutation::HugeNumber: return "huge number";
        case Mutation::DeepNesting: return "deep nesting";
        case Mutation::InvalidUtf8: return "invalid UTF-8";
        case Mutation::ReplaceToken: return "replace token";
        case Mutation::Count: break;
    }
    return "?";
}

std::string Mutator::Apply(std::string_view input, Mutation m) {
    std::string s(input);
    const int n = static_cast<int>(s.size());
    // pos() picks an existing byte and pos(1) also allows the end, for appending: with 10 bytes, 0
    // to 9 against 0 to 10. Since n is the original length, positions must be drawn before s
    // changes size.
    auto pos = [&](int extra = 0) { return static_cast<size_t>(random.Range(0, n + extra)); };
    switch (m) {
        case Mutation::BitFlip:
            if (n > 0) {
                const size_t at = pos();
                s[at] = static_cast<char>(s[at] ^ static_cast<char>(1u << random.Range(0, 8)));
            }
            break;
        case Mutation::Truncate: s.resize(pos()); break;
        case Mutation::InsertBytes: {
            std::string bytes;
            const int count = random.Range(1, 9);
            for (int i = 0; i < count; ++i) bytes += static_cast<char>(random.Range(0, 256));
            s.insert(pos(1), bytes);
            break;
        }
        case Mutation::DuplicateChunk: {
            if (n == 0) break;
            const size_t from = pos();
            // The length is cut to what remains after the start: with 10 bytes, a start of 7 and a
            // draw of 50, the chunk is 3 bytes.
            const size_t len = std::min<size_t>(s.size() - from, static_cast<size_t>(random.Range(1, 200)));
            const std::string chunk = s.substr(from, len);
            // One time in four the chunk repeats 2 to 39 times, which adds at most 39 * 199 = 7761
            // bytes.
            const int copies = random.Range(0, 4) == 0 ? random.Range(2, 40) : 1;
            std::string block;
            for (int i = 0; i < copies; ++i) block += chunk;
            s.insert(pos(1), block);
            break;
        }
        case Mutation::DeleteChunk: {
            if (n == 0) break;
            const size_t from = pos();
            // erase stops at the end of the string, so the drawn length needs no clamping.
            s.erase(from, static_cast<size_t>(random.Range(1, 64)));
            break;
        }
        case Mutation::HugeNumber: {
            size_t b = 0, e = 0;
            const std::string_view huge = HugeNumbers[random.Range(0, static_cast<int>(std::size(HugeNumbers)))];
            if (FindNumber(s, random, b, e)) s.replace(b, e - b, huge);
            else s.insert(pos(1), huge);
            break;
        }
        case Mutation::DeepNesting: {
            static constexpr std::string_view Openers[] = {"[", "{\"a\":", "[{\"b\":"};
            const std::string_view opener = Openers[random.Range(0, 3)];
            // One case in three goes very deep. The longest opener is 6 bytes and opens two
            // levels, so 59999 copies add 359994 bytes and 119998 levels. Nothing closes them.
            const int depth = random.Range(0, 3) == 0 ? random.Range(10000, 60000) : random.Range(100, 2000);
            std::string nest;
            nest.reserve(opener.size() * static_cast<size_t>(depth));
            for (int i = 0; i < depth; ++i) nest += opener;
            s.insert(pos(1), nest);
            break;
        }
        case Mutation::InvalidUtf8: {
            const std::string_view bad = BadUtf8[random.Range(0, static_cast<int>(std::size(BadUtf8)))];
            // Prefer the inside of a string, where a reader takes the bytes as text.
            const size_t quote = s.find('"', pos());
            // The search for a quote only runs forward. In {"a":1} a start at 0 finds the quote at
            // 1 and inserts before the a; a start at 5 finds none, so any position may be used.
            s.insert(quote == std::string::npos ? pos(1) : quote + 1, bad);
            break;
        }
        case Mutation::ReplaceToken: {
            size_t b = 0, e = 0;
            const std::string_view token = Tokens[random.Range(0, static_cast<int>(std::size(Tokens)))];
            // When no scalar is found the text comes back unchanged.
            if (FindScalar(s, random, b, e)) s.replace(b, e - b, token);
            break;
        }
        case Mutation::Count: break;
    }
    return s;
}

std::string Mutator::Mutate(std::string_view input, int maxRounds, std::vector<Mutation>* applied) {
    std::string s(input);
    // Gives 1 to maxRounds, so maxRounds must be at least 1.
    const int rounds = random.Range(1, maxRounds + 1);
    for (int i = 0; i < rounds; ++i) {
        const auto m = static_cast<Mutation>(random.Range(0, static_cast<int>(Mutation::Count)));
        // Kinds are appended without clearing the list, and a kind is recorded even if it left the
        // text as it was.
        if (applied) applied->push_back(m);
        s = Apply(s, m);
    }
    return s;
}

std::vector<uint8_t> Mutator::MutateBytes(const std::vector<uint8_t>& input, int maxRounds) {
    std::vector<uint8_t> b = input;
    const int rounds = random.Range(1, maxRounds + 1);
    for (int r = 0; r < rounds; ++r) {
        const auto m = static_cast<Mutation>(random.Range(0, static_cast<int>(Mutation::Count)));
        const int n = static_cast<int>(b.size());
        if (m == Mutation::HugeNumber && n >= 4) {
            static constexpr uint32_t Words[] = {0xFFFFFFFFu,           0x7FFFFFFFu,
                                                 0x80000000u,           0x7F800000u /* +inf */,
                                                 0x7FC00000u /* NaN */, 0xFF800000u /* -inf */,
                                                 0x00010000u,           0x0000FFFFu,
                                                 0x00000000u,           0x7F7FFFFFu /* FLT_MAX */};
            const uint32_t w = Words[random.Range(0, static_cast<int>(std::size(Words)))];
            // Offsets are multiples of 4 from the start of the buffer. With 10 bytes the choice is
            // 0 or 4, so the write stays inside and the last 2 bytes are not touched.
            const size_t at = static_cast<size_t>(random.Range(0, n / 4)) * 4;
            std::memcpy(b.data() + at, &w, 4);
            continue;
        }
        if (m == Mutation::BitFlip || m == Mutation::Truncate || m == Mutation::DuplicateChunk ||
            m == Mutation::DeleteChunk || m == Mutation::InsertBytes) {
            // Building the string from iterators keeps NUL bytes, so binary data survives the
            // round trip through Apply.
            const std::string in(b.begin(), b.end());
            const std::string out = Apply(in, m);
            b.assign(out.begin(), out.end());
            continue;
        }
        // Text-only kinds: a few random bytes instead.
        const std::string out = Apply(std::string(b.begin(), b.end()), Mutation::InsertBytes);
        b.assign(out.begin(), out.end());
    }
    return b;
}

std::vector<uint8_t> Mutator::MutateBytesInPlace(const std::vector<uint8_t>& input, size_t from, int maxRounds) {
    std::vector<uint8_t> b = input;
    // At least one whole word must follow from; otherwise the input is returned undamaged.
    if (b.size() < from + 4) return b;
    const int span = static_cast<int>(b.size() - from);
    const int rounds = random.Range(1, maxRounds + 1);
    for (int r = 0; r < rounds; ++r) {
        if (random.Range(0, 2) == 0) {
            b[from + static_cast<size_t>(random.Range(0, span))] ^= static_cast<uint8_t>(1u << random.Range(0, 8));
        } else {
            static constexpr uint32_t Words[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x7F800000u, 0x7FC00000u,
                                                 0x0000FFFFu, 0x00000000u, 0x00000001u, 0x00010000u};
            const uint32_t w = Words[random.Range(0, static_cast<int>(std::size(Words)))];
            // Words are aligned to from, not to the buffer: with from = 180 and 190 bytes, span is
            // 10 and the offset is 180 or 184.
            const size_t at = from + static_cast<size_t>(random.Range(0, span / 4)) * 4;
            if (at + 4 <= b.size()) std::memcpy(b.data() + at, &w, 4);
        }
    }
    return b;
}

// Single mutations each start from the untouched sample and are grouped by kind, so with perKind =
// 10, index 57 is kind 57 / 10 = 5, HugeNumber, and the mixed cases begin at 90. One mutator
// serves the whole list, so a different perKind also changes the cases after the first group.
std::vector<std::string> MutatedCases(std::string_view sample, uint64_t seed, int perKind, int mixed) {
    Mutator mutator(seed);
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(perKind) * static_cast<size_t>(Mutation::Count) + static_cast<size_t>(mixed));
    for (int k = 0; k < static_cast<int>(Mutation::Count); ++k)
        for (int i = 0; i < perKind; ++i) out.push_back(mutator.Apply(sample, static_cast<Mutation>(k)));
    for (int i = 0; i < mixed; ++i) out.push_back(mutator.Mutate(sample, 4));
    return out;
}

}  // namespace Robust
