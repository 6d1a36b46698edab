#pragma once
// The stored form of a string array: Base64(3, len0, len1, ...) "|" entry0 entry1 ..., where each length
// is the entry's length in UTF-16 code units (so a character outside the Basic Multilingual Plane counts
// two) and the entries are concatenated. ["A", "BC"] is "AwEC|ABC"; [] is "Aw==|". Texts are UTF-8 here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace App::SaveSystem {

class StringArrayCodec {
public:
    static constexpr size_t MaxEntryUnits = 255;

    // UTF-16 code units of a UTF-8 text; nullopt when the text is not valid UTF-8.
    static std::optional<size_t> Utf16Length(std::string_view utf8);
    // Whether an entry can be stored (valid UTF-8 of at most 255 code units). Catalogues whose ids end up
    // in a saved array check their ids with it when they load.
    static bool IsStorableEntry(std::string_view entry);

    // The stored text, or nullopt after logging why the array cannot be stored (`key` names the param in
    // the message). Checks run entry by entry and stop at the first bad one.
    static std::optional<std::string> Encode(const std::vector<std::string>& entries, std::string_view key);
    // The entries of a stored text; empty after logging an error for a corrupt or foreign value.
    static std::vector<std::string> Decode(std::string_view stored, std::string_view key);

    static std::string Base64Encode(const std::vector<unsigned char>& bytes);
    static std::optional<std::vector<unsigned char>> Base64Decode(std::string_view text);
};

}  // namespace App::SaveSystem
