#pragma once
// Seeded input damage for the robustness tests: the same seed gives the same damaged inputs on every
// machine, so a failing case can be replayed from its seed and index alone.
#include "engine/core/Random.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Robust {

enum class Mutation {
    BitFlip,         // one bit of one byte
    Truncate,        // cut at a random length
    InsertBytes,     // a few random bytes somewhere
    DuplicateChunk,  // a slice copied elsewhere
    DeleteChunk,     // a slice removed
    HugeNumber,      // a number (or a 4-byte word in binary input) replaced by an extreme one
    DeepNesting,     // thousands of opening brackets somewhere
    InvalidUtf8,     // a broken or forbidden UTF-8 sequence
    ReplaceToken,    // a JSON scalar replaced by a value of another type (text formats)
    Count
};

const char* MutationName(Mutation m);

class Mutator {
public:
    explicit Mutator(uint64_t seed) : random(seed) {}

    // One mutation of the given kind.
    std::string Apply(std::string_view input, Mutation m);
    // One to `maxRounds` mutations of random kinds; the kinds applied go to *applied when given.
    std::string Mutate(std::string_view input, int maxRounds = 3, std::vector<Mutation>* applied = nullptr);
    // The same on binary input: HugeNumber overwrites an aligned 4-byte word with an extreme integer or
    // float bit pattern; DeepNesting and ReplaceToken act as InsertBytes.
    std::vector<uint8_t> MutateBytes(const std::vector<uint8_t>& input, int maxRounds = 3);

    // Size-keeping damage at or after byte `from`: bit flips and extreme 4-byte words, so that the
    // structure around the damage still lines up.
    std::vector<uint8_t> MutateBytesInPlace(const std::vector<uint8_t>& input, size_t from, int maxRounds = 3);

    Engine::Random& Rng() { return random; }
    int Below(int n) { return random.Range(0, n); }  // [0, n)

private:
    Engine::Random random;
};

// Every (mutation, rounds) case for one sample, `perKind` single mutations of each kind followed by
// `mixed` cases of several stacked mutations.
std::vector<std::string> MutatedCases(std::string_view sample, uint64_t seed, int perKind, int mixed);

}  // namespace Robust
