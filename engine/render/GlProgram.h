#pragma once
// A linked GLSL program and its uniform lookups. Internal to the renderer; the GL names are plain
// integers so this header needs no GL header.
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's log in *error.
    bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string* error);
    void Use() const;
    // Deletes the program now (the GL context must be current).
    void Release();
    uint32_t Name() const { return program; }

    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, const Vec2& v);
    void Set(const char* name, const Vec3& v);
    void Set(const char* name, const Vec4& v);
    void Set(const char* name, const Mat4& m);

private:
    int Location(const char* name);
    uint32_t program = 0;
    std::unordered_map<std::string, int> locations;
};

}  // namespace Engine
