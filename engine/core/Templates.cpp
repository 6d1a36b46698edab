/*
 * Keeps builders in a map by path; Find returns a pointer into that map or null, and registering
 * the same path again overwrites the builder behind that pointer.
 */
#include "engine/core/Templates.h"

namespace Engine {

void TemplateRegistry::Register(std::string path, TemplateBuilder builder) {
    builders[std::move(path)] = std::move(builder);
}

const TemplateBuilder* TemplateRegistry::Find(std::string_view path) const {
    auto it = builders.find(path);
    return it == builders.end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateRegistry::Paths() const {
    std::vector<std::string> out;
    out.reserve(builders.size());
    for (const auto& entry : builders) out.push_back(entry.first);
    return out;
}

}  // namespace Engine
