/*
 * Checks mesh geometry without a GL context, using only the vertices, indices, bounds and ids a
 * mesh reports. Faces are judged by the cross product of two triangle edges, which gives the
 * winding normal. That normal must agree with the stored vertex normals and, for solids, point
 * away from the centre. The same test is applied to meshes rebuilt through the builder, and
 * malformed index lists must shrink to their valid triangles.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace Engine;

// Every primitive is closed around the origin (or flat), so each triangle's winding normal must point
// away from the centre and agree with its vertex normals; the renderer culls by that winding.
TEST(Mesh, PrimitivesFaceOutwardWithMatchingNormals) {
    struct Case {
        PrimitiveType type;
        const char* name;
        Vec3 expectMin, expectMax;
    };
    const Case cases[] = {
        {PrimitiveType::Box, "box", Vec3(-0.5f), Vec3(0.5f)},
        {PrimitiveType::Sphere, "sphere", Vec3(-0.5f), Vec3(0.5f)},
        {PrimitiveType::Capsule, "capsule", Vec3(-0.5f, -1.0f, -0.5f), Vec3(0.5f, 1.0f, 0.5f)},
        {PrimitiveType::Cylinder, "cylinder", Vec3(-0.5f, -1.0f, -0.5f), Vec3(0.5f, 1.0f, 0.5f)},
        {PrimitiveType::Plane, "plane", Vec3(-0.5f, 0.0f, -0.5f), Vec3(0.5f, 0.0f, 0.5f)},
        {PrimitiveType::Quad, "quad", Vec3(-0.5f, -0.5f, 0.0f), Vec3(0.5f, 0.5f, 0.0f)},
    };
    for (const auto& c : cases) {
        auto m = Mesh::Primitive(c.type);
        ASSERT_TRUE(m) << c.name;
        ASSERT_GT(m->TriangleCount(), 0u) << c.name;
        EXPECT_EQ(m, Mesh::Primitive(c.type)) << c.name << " is shared";
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m->BoundsMin()[k], c.expectMin[k], 1e-4f) << c.name;
            EXPECT_NEAR(m->BoundsMax()[k], c.expectMax[k], 1e-4f) << c.name;
        }
        const auto& v = m->Vertices();
        const auto& idx = m->Indices();
        int wrong = 0, checked = 0;
        for (size_t t = 0; t < idx.size(); t += 3) {
            Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, cc = v[idx[t + 2]].position;
            Vec3 n = glm::cross(b - a, cc - a);
            // The cross product's length is twice the triangle's area, so a collapsed triangle has
            // no usable direction to test.
            if (glm::length(n) < 1e-7f) continue;  // pole slivers
            ++checked;
            Vec3 centroid = (a + b + cc) / 3.0f;
            Vec3 avgNormal = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
            if (glm::dot(n, avgNormal) <= 0.0f) ++wrong;
            // Plane and quad pass through the origin, so their centroid dot normal is 0 and would
            // count as wrong; their facing is pinned after the loop.
            if (c.type != PrimitiveType::Plane && c.type != PrimitiveType::Quad && glm::dot(n, centroid) <= 0.0f)
                ++wrong;
        }
        // Without this, a mesh made only of slivers would pass with nothing tested.
        EXPECT_GT(checked, 0) << c.name;
        EXPECT_EQ(wrong, 0) << c.name;
    }
    EXPECT_GT(glm::dot(Mesh::Primitive(PrimitiveType::Plane)->Vertices()[0].normal, Vec3(0, 1, 0)), 0.99f);
    EXPECT_GT(glm::dot(Mesh::Primitive(PrimitiveType::Quad)->Vertices()[0].normal, Vec3(0, 0, -1)), 0.99f);
}

TEST(Mesh, BadIndicesAreDroppedNotRead) {
    std::vector<MeshVertex> v(3);
    v[1].position = Vec3(1, 0, 0);
    v[2].position = Vec3(0, 0, 1);
    // Read in threes: (0,1,2) is kept, (0,7,1) goes because only indices 0 to 2 exist, and (2,1)
    // is incomplete.
    Mesh m("broken", v, {0, 1, 2, 0, 7, 1, 2, 1});  // a triangle past the vertices and a partial one
    EXPECT_EQ(m.TriangleCount(), 1u);
    EXPECT_NE(m.Id(), Mesh("other", v, {0, 1, 2}).Id());
}

TEST(MeshBuilder, AddMeshKeepsFacesOutwardUnderMirroringTransforms) {
    auto box = Mesh::Primitive(PrimitiveType::Box);
    for (float sx : {1.0f, -1.0f}) {
        MeshBuilder b;
        // Scale applies before the move, so x = 0.5 becomes 11 for sx = 1 and 9 for sx = -1; the
        // bounds are 9 to 11 either way. The negative scale reverses winding, which AddMesh has to
        // undo.
        Mat4 t = glm::scale(glm::translate(Mat4(1.0f), Vec3(10, 0, 0)), Vec3(sx * 2.0f, 1.0f, 1.0f));
        b.AddMesh(*box, t);
        auto m = b.Build("moved");
        ASSERT_EQ(m->TriangleCount(), box->TriangleCount());
        const auto& v = m->Vertices();
        const auto& idx = m->Indices();
        for (size_t i = 0; i < idx.size(); i += 3) {
            Vec3 a = v[idx[i]].position, bb = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
            Vec3 n = glm::cross(bb - a, c - a);
            // The centroid is measured from the moved centre; from the origin, the left face at x
            // = 9 would seem to point inwards.
            EXPECT_GT(glm::dot(n, (a + bb + c) / 3.0f - Vec3(10, 0, 0)), 0.0f) << "scale x " << sx;
            EXPECT_GT(glm::dot(n, v[idx[i]].normal), 0.0f) << "scale x " << sx;
        }
        EXPECT_NEAR(m->BoundsMin().x, 9.0f, 1e-4f);
        EXPECT_NEAR(m->BoundsMax().x, 11.0f, 1e-4f);
    }
}
