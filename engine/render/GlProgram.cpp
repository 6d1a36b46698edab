/*
 * Compiles a vertex and a fragment shader, links them and sets uniforms by name. Build must
 * succeed before anything else is useful, and Use must come before Set, because glUniform calls
 * act on the program in use. Every call that reaches GL needs the context to be current, including
 * the destructor while a program is still held.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <string>

namespace Engine {

namespace {

GLuint Compile(GLenum type, std::string_view src, std::string* error) {
    GLuint s = glCreateShader(type);
    const char* text = src.data();
    // A string_view need not end in a zero byte, so the length is passed explicitly.
    GLint len = static_cast<GLint>(src.size());
    glShaderSource(s, 1, &text, &len);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() { Release(); }

void GlProgram::Release() {
    if (program) glDeleteProgram(program);
    program = 0;
    // Locations belong to one linked program and mean nothing for another.
    locations.clear();
}

bool GlProgram::Build(std::string_view vs, std::string_view fs, std::string* error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        glDeleteProgram(program);
        program = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const { glUseProgram(program); }

int GlProgram::Location(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    int loc = glGetUniformLocation(program, name);
    // A name the program lacks is stored as -1, so it is looked up once; glUniform calls silently
    // ignore -1.
    locations.emplace(name, loc);
    return loc;
}

void GlProgram::Set(const char* n, int v) { glUniform1i(Location(n), v); }
void GlProgram::Set(const char* n, float v) { glUniform1f(Location(n), v); }
void GlProgram::Set(const char* n, const Vec2& v) { glUniform2fv(Location(n), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* n, const Vec3& v) { glUniform3fv(Location(n), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* n, const Vec4& v) { glUniform4fv(Location(n), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* n, const Mat4& m) { glUniformMatrix4fv(Location(n), 1, GL_FALSE, glm::value_ptr(m)); }

}  // namespace Engine
