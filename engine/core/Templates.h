#pragma once
// Templates: builder functions registered by resource path ("Characters/Pedestrian"). A builder fills a
// fresh root object with children and components and sets the field values; World::Instantiate runs it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

using TemplateBuilder = std::function<void(GameObject& root)>;

// A reference to a template, as a field set by a builder ("a template object set in the scene").
struct TemplateRef {
    std::string path;
    bool IsSet() const { return !path.empty(); }
};

class Templates {
public:
    // Replaces an earlier builder of the same path.
    static void Register(std::string path, TemplateBuilder builder);
    static const TemplateBuilder* Find(std::string_view path);
    static bool Has(std::string_view path) { return Find(path) != nullptr; }
    static std::vector<std::string> Paths();
};

}  // namespace Engine
