/*
 * Turns a list of strings into one text and back. Encode measures each entry in UTF-16 units, puts
 * the tag and the lengths into a Base64 header and appends the raw entries; Decode reads the
 * header and uses the lengths to cut the rest apart. Both directions count through NextCodePoint,
 * so they agree on where an entry ends. Failures are logged under the caller's key and give
 * nullopt from Encode and an empty list from Decode.
 */
#include "game/economy/StringArrayCodec.h"

#include "engine/core/Log.h"

namespace App::SaveSystem {
namespace {

constexpr unsigned char StringArrayTag = 3;
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of Alphabet, so the two must change together. Padding '=' also gives -1, so
// Base64Decode has to handle it before calling this.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Length in bytes of the UTF-8 sequence starting at s[i] and its UTF-16 units; 0 bytes when invalid.
struct CodePoint {
    size_t bytes = 0;
    size_t units = 0;
};

// Needs i < s.size(). The lead byte gives the length and the top bits, and each following byte
// adds six more: E2 82 AC goes 0x2, 0x82, 0x20AC, which is three bytes and one unit.
CodePoint NextCodePoint(std::string_view s, size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t cp = 0;
    if (b0 < 0x80) return {1, 1};
    if ((b0 & 0xE0) == 0xC0) n = 2, cp = b0 & 0x1F;
    else if ((b0 & 0xF0) == 0xE0) n = 3, cp = b0 & 0x0F;
    else if ((b0 & 0xF8) == 0xF0) n = 4, cp = b0 & 0x07;
    else return {};
    // A sequence cut off by the end of the text is refused here, before the loop could read past
    // it.
    if (i + n > s.size()) return {};
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return {};
    // Code points from 0x10000 up take a surrogate pair in UTF-16: U+1F600 is four bytes and two
    // units.
    return {n, cp >= 0x10000 ? 2u : 1u};
}

}  // namespace

std::optional<size_t> StringArrayCodec::Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        CodePoint c = NextCodePoint(utf8, i);
        // Zero bytes marks invalid text; going on would leave i where it is and loop forever.
        if (c.bytes == 0) return std::nullopt;
        units += c.units;
        i += c.bytes;
    }
    return units;
}

// Applies the same two tests as Encode, so an entry accepted here is not refused there.
bool StringArrayCodec::IsStorableEntry(std::string_view entry) {
    auto units = Utf16Length(entry);
    return units && *units <= MaxEntryUnits;
}

std::string StringArrayCodec::Base64Encode(const std::vector<unsigned char>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t b0 = bytes[i];
        // Bytes missing from the last group count as zero in v, and '=' replaces the characters
        // that would hold only them. The single byte 3 gives v = 0x030000, sextets 0 and 48, and
        // so "Aw==".
        const uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const uint32_t v = (b0 << 16) | (b1 << 8) | b2;
        out += Alphabet[(v >> 18) & 63];
        out += Alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? Alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? Alphabet[v & 63] : '=';
    }
    return out;
}

std::optional<std::vector<unsigned char>> StringArrayCodec::Base64Decode(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int s[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<size_t>(k)];
            // Padding is accepted only in the last two places of the final group. Anywhere else
            // '=' falls through to the checks below and the text is refused.
            if (c == '=' && last && k >= 2) {
                s[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return std::nullopt;  // data after padding
            s[k] = Sextet(c);
            if (s[k] < 0) return std::nullopt;
        }
        const uint32_t v = (static_cast<uint32_t>(s[0]) << 18) | (static_cast<uint32_t>(s[1]) << 12) |
                           (static_cast<uint32_t>(s[2]) << 6) | static_cast<uint32_t>(s[3]);
        out.push_back(static_cast<unsigned char>((v >> 16) & 0xFF));
        // Each '=' drops one output byte: "AwE=" gives 3 and 1, "Aw==" gives only 3.
        if (pad < 2) out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<unsigned char>(v & 0xFF));
    }
    return out;
}

std::optional<std::string> StringArrayCodec::Encode(const std::vector<std::string>& entries, std::string_view key) {
    std::vector<unsigned char> header;
    header.reserve(entries.size() + 1);
    header.push_back(StringArrayTag);
    size_t payloadBytes = 0;
    for (const std::string& e : entries) {
        auto units = Utf16Length(e);
        if (!units) {
            // Not text: it could not be read back entry by entry.
            Engine::Log::Error("Can't save invalid text in the string array when setting {}", key);
            return std::nullopt;
        }
        if (*units > MaxEntryUnits) {
            Engine::Log::Error("Strings cannot be longer than 255 characters when setting {}", key);
            return std::nullopt;
        }
        // Fits in one byte because longer entries were turned away just above.
        header.push_back(static_cast<unsigned char>(*units));
        payloadBytes += e.size();
    }
    std::string out = Base64Encode(header);
    out.reserve(out.size() + 1 + payloadBytes);
    out += '|';
    for (const std::string& e : entries) out += e;
    return out;
}

std::vector<std::string> StringArrayCodec::Decode(std::string_view stored, std::string_view key) {
    const size_t bar = stored.find('|');
    // The shortest header is one Base64 group, so a bar before index 4 cannot be right. Searching
    // for the first bar is enough even when an entry contains '|', since the Base64 alphabet has
    // none.
    if (bar == std::string_view::npos || bar <= 3) {
        Engine::Log::Error("Corrupt preference file for {}", key);
        return {};
    }
    auto header = Base64Decode(stored.substr(0, bar));
    if (!header || header->empty()) {
        Engine::Log::Error("Corrupt preference file for {}", key);
        return {};
    }
    if ((*header)[0] != StringArrayTag) {
        Engine::Log::Error("{} is not a string array", key);
        return {};
    }
    std::vector<std::string> entries;
    entries.reserve(header->size() - 1);
    size_t pos = bar + 1;
    for (size_t k = 1; k < header->size(); ++k) {
        const size_t wanted = (*header)[k];
        size_t units = 0;
        const size_t begin = pos;
        // Advances by whole code points until the stored length is used up; a length of 0 skips
        // the loop and yields an empty entry. For "AwEC|ABC" the lengths are 1 and 2, so pos goes
        // from 5 to 6 for "A" and on to 8 for "BC". An error on the way discards the entries
        // already read.
        while (units < wanted) {
            if (pos >= stored.size()) {
                Engine::Log::Error("Corrupt preference file for {}", key);
                return {};
            }
            CodePoint c = NextCodePoint(stored, pos);
            // Invalid text, or a length that ends inside a surrogate pair, cannot be a stored entry.
            if (c.bytes == 0 || units + c.units > wanted) {
                Engine::Log::Error("Corrupt preference file for {}", key);
                return {};
            }
            units += c.units;
            pos += c.bytes;
        }
        entries.emplace_back(stored.substr(begin, pos - begin));
    }
    return entries;
}

}  // namespace App::SaveSystem
