#pragma once
// One shared instance per asset path, loaded on first request. T provides
// static std::shared_ptr<const T> FromJson(const Engine::JsonValue&).
#include "engine/core/Json.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace App {

template <class T>
class AssetCache {
public:
    // nullptr when the file cannot be read or parsed (the loader logs why); a failure is not cached, so a
    // fixed file is picked up by the next request.
    static std::shared_ptr<const T> Load(std::string_view relativePath) {
        auto& cache = Entries();
        if (auto it = cache.find(relativePath); it != cache.end()) return it->second;
        Engine::JsonDocument doc = Engine::JsonDocument::LoadAsset(relativePath);
        if (!doc.Ok()) return nullptr;
        std::shared_ptr<const T> asset = T::FromJson(doc.Root());
        cache.emplace(std::string(relativePath), asset);
        return asset;
    }
    static void Clear() { Entries().clear(); }

private:
    static std::map<std::string, std::shared_ptr<const T>, std::less<>>& Entries() {
        static std::map<std::string, std::shared_ptr<const T>, std::less<>> entries;
        return entries;
    }
};

}  // namespace App
