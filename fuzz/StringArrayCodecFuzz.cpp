// Stored string arrays (the save's codec): a damaged value decodes to nothing, or to entries that can be
// stored and that encode back to a value decoding the same.
#include "FuzzSupport.h"

#include "game/economy/StringArrayCodec.h"

using App::SaveSystem::StringArrayCodec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const std::string_view text = Fuzz::Text(data, size);
    const std::vector<std::string> entries = StringArrayCodec::Decode(text, "fuzz");
    for (const std::string& e : entries) FUZZ_CHECK(StringArrayCodec::IsStorableEntry(e));
    if (!entries.empty()) {
        const auto again = StringArrayCodec::Encode(entries, "fuzz");
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(StringArrayCodec::Decode(*again, "fuzz") == entries);
    }
    if (const auto bytes = StringArrayCodec::Base64Decode(text)) {
        const auto back = StringArrayCodec::Base64Decode(StringArrayCodec::Base64Encode(*bytes));
        FUZZ_CHECK(back && *back == *bytes);
    }
    // The same bytes as entries to store: they are refused (logged) or decode back as given.
    std::vector<std::string> split;
    std::string cur;
    for (char ch : text) {
        if (ch == '\n') {
            split.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    split.push_back(cur);
    if (const auto stored = StringArrayCodec::Encode(split, "fuzz"))
        FUZZ_CHECK(StringArrayCodec::Decode(*stored, "fuzz") == split);
    return 0;
}
