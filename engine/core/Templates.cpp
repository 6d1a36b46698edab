#include "engine/core/Templates.h"

#include <algorithm>
#include <map>

namespace Engine {
namespace {

std::map<std::string, TemplateBuilder, std::less<>>& Registry() {
    static std::map<std::string, TemplateBuilder, std::less<>> registry;
    return registry;
}

}  // namespace

void Templates::Register(std::string path, TemplateBuilder builder) { Registry()[std::move(path)] = std::move(builder); }

const TemplateBuilder* Templates::Find(std::string_view path) {
    auto& r = Registry();
    auto it = r.find(path);
    return it == r.end() ? nullptr : &it->second;
}

std::vector<std::string> Templates::Paths() {
    std::vector<std::string> out;
    for (auto& [p, b] : Registry()) out.push_back(p);
    return out;
}

}  // namespace Engine
