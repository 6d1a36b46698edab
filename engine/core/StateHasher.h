#pragma once
// FNV-1a 64 over the bytes of a world's state; the headless app prints it so runs can be compared.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace Engine {

class StateHasher {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    void Add(uint64_t v) { Bytes(&v, sizeof v); }
    void Add(int v) { Bytes(&v, sizeof v); }
    void Add(bool v) {
        unsigned char b = v ? 1 : 0;
        Bytes(&b, 1);
    }
    void Add(float v) {
        if (v == 0.0f) v = 0.0f;  // -0 and +0 hash alike
        Bytes(&v, sizeof v);
    }
    void Add(std::string_view s) {
        Add(static_cast<uint64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Add(const glm::vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const glm::quat& q) {
        Add(q.w);
        Add(q.x);
        Add(q.y);
        Add(q.z);
    }
    uint64_t Value() const { return h; }

private:
    uint64_t h = 1469598103934665603ull;
};

}  // namespace Engine
