#pragma once
// Draws a mesh at its object's world pose with a material. Renderers sharing a mesh draw as one
// instanced batch. Hidden while not live (disabled, or its object inactive).
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace Engine {

class RenderRegistry;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> m, const Material& mat = {})
        : mesh(std::move(m)), material(mat) {}
    MeshRenderer(PrimitiveType type, const Material& mat = {}) : mesh(Mesh::Primitive(type)), material(mat) {}

    std::shared_ptr<const Mesh> mesh;  // nothing is drawn while null
    Material material;
    // Extra placement of the mesh relative to the object (a collider-sized box on a rig bone).
    Vec3 localOffset{0.0f};
    Vec3 localScale{1.0f};

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    RenderRegistry* registry = nullptr;
    int registryIndex = -1;
};

}  // namespace Engine
