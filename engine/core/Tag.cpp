/*
 * Interns tag names in one shared table, where Define adds a name or returns its existing id and
 * Name maps the id back.
 */
#include "engine/core/Tag.h"

#include "engine/core/Check.h"

#include <deque>
#include <unordered_map>

namespace Engine {
namespace {

// Together with equal_to<>, lets find take a string_view without building a std::string.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct TagTable {
    // An id is an index into names, so the order must match ids below, with "Untagged" at 0 for
    // the default Tag. A deque keeps references returned by Name valid as it grows.
    std::deque<std::string> names{"Untagged", "MainCamera", "Player"};
    std::unordered_map<std::string, uint16_t, StringHash, std::equal_to<>> ids{
        {"Untagged", 0}, {"MainCamera", 1}, {"Player", 2}};
};

TagTable& Table() {
    static TagTable table;
    return table;
}

}  // namespace

Tag Tag::Define(std::string_view name) {
    TagTable& t = Table();
    if (auto it = t.ids.find(name); it != t.ids.end()) return Tag(it->second);
    // The tag table is the game's own code, so running out of ids is a programming error.
    if (!SC_CHECK(t.names.size() < 0xFFFF)) return Tag();
    // The position the name is about to take: 3 for the first one added.
    uint16_t v = static_cast<uint16_t>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), v);
    return Tag(v);
}

std::optional<Tag> Tag::Find(std::string_view name) {
    TagTable& t = Table();
    if (auto it = t.ids.find(name); it != t.ids.end()) return Tag(it->second);
    return std::nullopt;
}

const std::string& Tag::Name() const { return Table().names[id]; }

}  // namespace Engine
