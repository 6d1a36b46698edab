/*
 * Walks the Bullet world and turns its shapes, contacts, joints and vehicles into a flat list of
 * coloured line segments. CollectDebugLines flushes the world, lends it a LineCollector that
 * appends to a local list, and takes it away again before returning. Shapes and contacts are
 * looped over here, while Bullet draws the details through the collector.
 */
#include "engine/physics/PhysicsDebugDraw.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace Engine {

using namespace PhysicsDetail;

namespace {

// Bullet's debug drawer breaks boxes, spheres and other outlines down into drawLine calls, so this
// one override catches them all. The out pointer must be set before anything is drawn.
class LineCollector : public btIDebugDraw {
public:
    std::vector<DebugLine>* out = nullptr;
    int mode = 0;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        out->push_back({ToVec(from), ToVec(to), ToVec(color)});
    }
    // The normal is drawn 0.25 units long from the contact point; distance and lifetime are
    // ignored.
    void drawContactPoint(const btVector3& p, const btVector3& n, btScalar, int, const btVector3& color) override {
        out->push_back({ToVec(p), ToVec(p + n * 0.25f), ToVec(color)});
    }
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int m) override { mode = m; }
    int getDebugMode() const override { return mode; }
};

}  // namespace

std::vector<DebugLine> CollectDebugLines(PhysicsWorld& world, uint32_t flags, int maxMeshTriangles) {
    std::vector<DebugLine> lines;
    world.Flush();
    WorldImpl& w = world.Internal();
    LineCollector draw;
    draw.out = &lines;
    int mode = 0;
    if (flags & DebugDrawContacts) mode |= btIDebugDraw::DBG_DrawContactPoints;
    // Bullet reads these bits in debugDrawConstraint to decide whether to draw the frames and the
    // limits.
    if (flags & DebugDrawJoints) mode |= btIDebugDraw::DBG_DrawConstraints | btIDebugDraw::DBG_DrawConstraintLimits;
    draw.setDebugMode(mode);
    w.world->setDebugDrawer(&draw);
    if (flags & DebugDrawShapes) {
        // Shapes by hand, so large meshes can be cut down to their bounds.
        const btVector3 solid(0.2f, 0.9f, 0.2f), trigger(0.9f, 0.8f, 0.1f), sleeping(0.4f, 0.4f, 0.9f),
            still(0.6f, 0.6f, 0.6f);
        btCollisionObjectArray& objects = w.world->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* o = objects[i];
            const btCollisionShape* shape = o->getCollisionShape();
            // The order of the tests matters: a static trigger gets the trigger colour, and a
            // static object is never shown as sleeping.
            btVector3 color = (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) ? trigger
                              : o->isStaticObject()                                                ? still
                              : o->isActive()                                                      ? solid
                                                                                                   : sleeping;
            if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
                auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
                // An object without a collider entry counts as 0 triangles and is drawn in full.
                // By default, 75000 indices make 25000 triangles, above the 20000 limit, so only
                // the box is drawn.
                const size_t tris = info && info->collider ? info->collider->meshIndices.size() / 3 : 0;
                if (static_cast<int>(tris) > maxMeshTriangles) {
                    btVector3 lo, hi;
                    shape->getAabb(o->getWorldTransform(), lo, hi);
                    draw.drawAabb(lo, hi, color);
                    continue;
                }
            }
            w.world->debugDrawObject(o->getWorldTransform(), shape, color);
        }
    }
    // With shapes alone mode is 0 and this block is skipped; vehicles are drawn when either
    // contacts or joints are asked for.
    if (mode) {
        // Contacts and joints only: the shapes were drawn above.
        if (flags & DebugDrawContacts) {
            for (int m = 0; m < w.dispatcher->getNumManifolds(); ++m) {
                btPersistentManifold* man = w.dispatcher->getManifoldByIndexInternal(m);
                for (int k = 0; k < man->getNumContacts(); ++k) {
                    const btManifoldPoint& pt = man->getContactPoint(k);
                    draw.drawContactPoint(pt.getPositionWorldOnB(), pt.m_normalWorldOnB, pt.getDistance(), 0,
                                          btVector3(1.0f, 0.2f, 0.2f));
                }
            }
        }
        if (flags & DebugDrawJoints) {
            for (int c = 0; c < w.world->getNumConstraints(); ++c)
                w.world->debugDrawConstraint(w.world->getConstraint(c));
        }
        for (auto& v : w.vehicles)
            if (v->vehicle) v->vehicle->debugDraw(&draw);
    }
    // The collector lives on this function's stack, so the world must not keep a pointer to it.
    w.world->setDebugDrawer(nullptr);
    return lines;
}

}  // namespace Engine
