#include "engine/platform/PreferenceStore.h"

#include <map>
#include <optional>
#include <variant>

namespace Engine {

namespace {
using Value = std::variant<int, float, std::string>;
}

struct PreferenceStore::Impl {
    std::map<std::string, Value, std::less<>> values;
    // Buffered changes in key order; an empty optional is a deletion.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    bool pendingClear = false;

    void Put(std::string_view key, Value v) {
        auto it = values.find(key);
        if (it == values.end()) values.emplace(std::string(key), v);
        else it->second = v;
        auto p = pending.find(key);
        if (p == pending.end()) pending.emplace(std::string(key), std::move(v));
        else p->second = std::move(v);
    }
};

PreferenceStore::PreferenceStore() : impl(new Impl) {}
PreferenceStore::~PreferenceStore() { delete impl; }

PreferenceStore& PreferenceStore::Instance() {
    static PreferenceStore store;
    return store;
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = impl->values.find(key);
    if (it == impl->values.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto it = impl->values.find(key);
    if (it == impl->values.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = impl->values.find(key);
    if (it != impl->values.end())
        if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

void PreferenceStore::SetInt(std::string_view key, int value) { impl->Put(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { impl->Put(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) { impl->Put(key, std::string(value)); }

bool PreferenceStore::HasKey(std::string_view key) const { return impl->values.find(key) != impl->values.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = impl->values.find(key);
    if (it == impl->values.end()) return;
    impl->values.erase(it);
    auto p = impl->pending.find(key);
    if (p == impl->pending.end()) impl->pending.emplace(std::string(key), std::nullopt);
    else p->second.reset();
}

void PreferenceStore::DeleteAll() {
    impl->values.clear();
    impl->pending.clear();
    impl->pendingClear = true;
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(impl->values.size());
    for (const auto& [k, v] : impl->values) keys.push_back(k);
    return keys;
}

int PreferenceStore::Commit() {
    // In memory there is nowhere to write; the buffer is simply dropped.
    impl->pending.clear();
    impl->pendingClear = false;
    return 0;
}

int PreferenceStore::PendingChanges() const {
    return static_cast<int>(impl->pending.size()) + (impl->pendingClear ? 1 : 0);
}

}  // namespace Engine
