#pragma once
// A set of strings that enumerates in insertion order, so a loaded set is written back in the order it
// was stored (a save round trip keeps the stored bytes). Small sets only (clothes ids): lookups are linear.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace App::SaveSystem {

class OrderedStringSet {
public:
    OrderedStringSet() = default;
    explicit OrderedStringSet(const std::vector<std::string>& entries) {
        for (const auto& e : entries) Add(e);
    }

    bool Contains(std::string_view s) const { return std::find(items.begin(), items.end(), s) != items.end(); }
    // False when already present.
    bool Add(std::string s) {
        if (Contains(s)) return false;
        items.push_back(std::move(s));
        return true;
    }
    bool Remove(std::string_view s) {
        auto it = std::find(items.begin(), items.end(), s);
        if (it == items.end()) return false;
        items.erase(it);
        return true;
    }
    void Clear() { items.clear(); }
    size_t Count() const { return items.size(); }
    bool Empty() const { return items.empty(); }
    const std::vector<std::string>& Items() const { return items; }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

private:
    std::vector<std::string> items;
};

}  // namespace App::SaveSystem
