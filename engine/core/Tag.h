#pragma once
// Interned object tags. A Tag is a small id; comparing two allocates nothing. Tags must be defined
// before use: looking up an undefined name yields an invalid tag, which find calls report as an error.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Tag {
public:
    constexpr Tag() = default;  // "Untagged"

    static Tag Untagged() { return Tag(); }
    // Defines the name if needed and returns its tag.
    static Tag Define(std::string_view name);
    // The tag of a defined name, or nullopt.
    static std::optional<Tag> Find(std::string_view name);
    static bool IsDefined(std::string_view name) { return Find(name).has_value(); }

    const std::string& Name() const;
    uint16_t Value() const { return id; }
    bool operator==(const Tag&) const = default;

private:
    explicit Tag(uint16_t v) : id(v) {}
    uint16_t id = 0;
};

}  // namespace Engine
