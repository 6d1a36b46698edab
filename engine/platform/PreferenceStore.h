#pragma once
// The key-value preference store: 32-bit integers, 32-bit floats and strings kept apart under exact string
// keys. Reads come from memory; writes are buffered and committed in one transaction by Commit() (once
// per frame, and at pause, scene change and exit). Until Open() is called the store lives only in memory.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class PreferenceStore {
public:
    PreferenceStore();
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The process-wide store the game uses.
    static PreferenceStore& Instance();

    int GetInt(std::string_view key, int fallback = 0) const;          // fallback when missing or not an int
    float GetFloat(std::string_view key, float fallback = 0.0f) const; // fallback when missing or not a float
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Keys in byte order, for dumps.
    std::vector<std::string> Keys() const;

    // Writes every buffered change in one transaction; a no-op in memory or with nothing buffered.
    // Returns the number of changes written.
    int Commit();
    int PendingChanges() const;

private:
    struct Impl;
    Impl* impl;
};

}  // namespace Engine
