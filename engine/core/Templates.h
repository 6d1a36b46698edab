#pragma once
// Templates: builder functions registered by resource path ("Characters/Pedestrian"). A builder fills a
// fresh root object with children and components and sets the field values; World::Instantiate runs it.
// Each world owns its registry; content fills it once at start-up (nothing registers itself lazily).
#include <functional>
#include <map>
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

class TemplateRegistry {
public:
    // Replaces an earlier builder of the same path.
    void Register(std::string path, TemplateBuilder builder);
    const TemplateBuilder* Find(std::string_view path) const;
    bool Has(std::string_view path) const { return Find(path) != nullptr; }
    std::vector<std::string> Paths() const;  // in byte order

private:
    std::map<std::string, TemplateBuilder, std::less<>> builders;
};

}  // namespace Engine
