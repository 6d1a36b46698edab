/*
 * Keeps a Bullet world matched to the engine's components and advances it by fixed steps.
 * Registering or changing a component mostly sets dirty flags, which Flush later turns into
 * shapes, bodies, joints and vehicles, so Flush must run before the Bullet world is stepped or
 * queried. Simulate flushes, feeds moved transforms and queued forces to Bullet, steps once and
 * writes the resulting poses back. WorldImpl owns the state objects; components, Bullet user
 * pointers and the states themselves refer to them by raw pointer. Recorded transform versions
 * tell moves made by game code from those the simulation wrote itself.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Check.h"
#include "engine/core/DrawPoses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace PhysicsDetail {

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
// Bullet's constructor takes w last, while Quat takes it first, as ToQuat below shows. Mixing them
// up still compiles and gives a wrong rotation.
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Defined here, where Bullet's full class definitions are included: deleting an object through a
// unique_ptr needs its complete type.
ColliderState::~ColliderState() = default;
BodyState::~BodyState() = default;
VehicleState::~VehicleState() = default;
JointState::~JointState() = default;

namespace {

// Per-child layer filtering inside compounds (a body's colliders may sit on different layers).
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    // BuildShape stores the ColliderState in each shape it makes. The placeholder of a body
    // without colliders has none, and such a pair is left to the other filters.
    auto* ca = static_cast<const ColliderState*>(a->getUserPointer());
    auto* cb = static_cast<const ColliderState*>(b->getUserPointer());
    if (!ca || !cb) return true;
    return Interacts(ca->layerBit, ca->mask, cb->layerBit, cb->mask);
}

// Two-sided, like our mesh triangles: works whatever the winding of the content's triangles.
constexpr int EdgeFlags = BT_TRIANGLE_CONCAVE_DOUBLE_SIDED | BT_TRIANGLE_CONVEX_DOUBLE_SIDED;
// Contacts against a triangle of a mesh are bent to the mesh's real surface normal where they hit an
// edge shared by two triangles, so a body sliding across the seam does not catch on it. Bullet calls this
// while it builds a contact (it changes the contact only; no game code runs here).
bool SmoothMeshEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                     const btCollisionObjectWrapper* w1, int part1, int index1) {
    // While Bullet tests a mesh it presents one triangle at a time, so the shape type here is a
    // triangle and not the mesh. The triangle's side must be passed first, hence the two mirrored
    // calls.
    if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0, EdgeFlags);
    else if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1, EdgeFlags);
    return true;
}

// Decides which objects may form a pair at all. Bullet asks when a pair is about to be created,
// not on each step, so a changed layer, mask or body type takes effect after the object is removed
// and added again, as Flush does.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
        auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
        if (!i0 || !i1) return false;
        if (!i0->body && !i1->body) return false;            // static against static
        if (i0->body && i0->body == i1->body) return false;  // a body and what rides on it
        // Two solids that only their own code moves (static or kinematic) never push each other and raise
        // no collision calls: only a trigger among them needs the pair. (Every animated person's kinematic
        // bones against the city's meshes and each other cost the narrow phase each step.) A body that
        // turns kinematic or back is re-added to the world, so its pairs are decided again.
        const bool trigger0 = (o0->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        const bool trigger1 = (o1->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject() && !trigger0 && !trigger1) return false;
        // For a body these are the combined bits of its colliders, so this may let through more
        // than it should. ChildPairAllowed then sorts out the single children of a compound.
        return Interacts(i0->layers, i0->mask, i1->layers, i1->mask);
    }
};

bool NearlySame(const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-5f; }

// Metres between where a body's last step left it and where it starts the next one beyond which game
// code is taken to have teleported it.
constexpr float TeleportDistance = 0.5f;
// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped.
bool NearlySame(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-7f; }

// Bullet needs positive sizes, so mirroring is ignored: a scale of (-1, 2, 1) counts as (1, 2, 1).
Vec3 AbsScale(const Transform& t) { return glm::abs(t.LossyScale()); }

}  // namespace

// The helpers are built before the world because it keeps plain pointers to them. The destructor
// therefore takes the world down explicitly before they go.
WorldImpl::WorldImpl() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    filter = std::make_unique<PairFilter>();
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Only moving objects get their bounds refreshed each step; static colliders moved by game code are
    // refreshed one by one (the city has thousands that never move).
    world->setForceUpdateAllAabbs(false);
    // These three hooks are Bullet globals shared by every world in the process. The functions set
    // here work from their arguments alone and keep no data of a single world, so setting them
    // again for a second world changes nothing.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    gContactAddedCallback = &SmoothMeshEdges;
}

WorldImpl::~WorldImpl() {
    // Bullet objects go before the world; the world before its helpers.
    joints.clear();
    vehicles.clear();
    if (world) {
        // Runs from the back so that a removal does not disturb the indices still to be visited.
        // The world must let go of its objects before the states that own them are freed below.
        for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
            world->removeCollisionObject(world->getCollisionObjectArray()[i]);
    }
    colliders.clear();
    bodies.clear();
    wheels.clear();
    world.reset();
}

// Leads from a Bullet object and a child index to the engine's collider. Objects of static
// colliders and followers name it directly; a rigid body needs the index if it has a compound, and
// otherwise has one shape. The result is null for a body without colliders.
ColliderState* ColliderOfHit(const btCollisionObject* object, int childIndex) {
    auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    BodyState* b = info->body;
    if (!b || b->children.empty()) return nullptr;
    if (b->compound) {
        // A hit reported without a usable child index is credited to the body's first collider, so
        // that the body is still found.
        if (childIndex < 0 || childIndex >= b->compound->getNumChildShapes()) return b->children.front();
        return static_cast<ColliderState*>(b->compound->getChildShape(childIndex)->getUserPointer());
    }
    return b->children.front();
}

// A childIndex of 0 or more means the collider is part of its body's shape and sits at localPos
// and localRot within it. -1 means it has its own object, whose pose is already the collider's.
void ComposeWorldTransform(const btTransform& objectTransform, const ColliderState& c, btTransform& out) {
    if (c.childIndex >= 0) out = objectTransform * ToBt(c.localPos, c.localRot);
    else out = objectTransform;
}

bool ContainsPoint(const ColliderState& c, const Vec3& worldPoint) {
    // A mesh is treated as a surface without an inside, so a ray starting within a closed mesh can
    // still hit it from there.
    if (!c.shape || c.mesh) return false;
    btTransform xf;
    if (c.childIndex >= 0 && c.body && c.body->body) ComposeWorldTransform(c.body->body->getWorldTransform(), c, xf);
    else if (c.object) xf = c.object->getWorldTransform();
    else return false;
    // The point is moved into the shape's own space. No scale is applied, because BuildShape has
    // already worked it into the sizes.
    const btVector3 p = xf.invXform(ToBt(worldPoint));
    // Shrinks the shape slightly, so a point on the surface counts as outside and a ray starting
    // there can still hit it.
    const float eps = 1e-5f;
    switch (c.shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            auto* s = static_cast<btSphereShape*>(c.shape.get());
            return p.length() < s->getRadius() - eps;
        }
        case BOX_SHAPE_PROXYTYPE: {
            auto* s = static_cast<btBoxShape*>(c.shape.get());
            // Bullet stores the box reduced by its collision margin; this call gives the full half
            // size.
            btVector3 h = s->getHalfExtentsWithMargin();
            return std::abs(p.x()) < h.x() - eps && std::abs(p.y()) < h.y() - eps && std::abs(p.z()) < h.z() - eps;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* s = static_cast<btCapsuleShape*>(c.shape.get());
            int up = s->getUpAxis();
            float half = s->getHalfHeight();
            // The nearest point of the capsule's axis segment.
            btVector3 q(0.0f, 0.0f, 0.0f);
            // For a capsule with half height 1 and radius 0.5, the point (0, 1.4, 0) is clamped to
            // (0, 1, 0). It is 0.4 from there and so inside the cap.
            q[up] = std::clamp(p[up], -half, half);
            return (p - q).length() < s->getRadius() - eps;
        }
        default: return false;
    }
}

}  // namespace PhysicsDetail

using namespace PhysicsDetail;

namespace {

// Bullet damping factor d that makes Bullet's v *= (1 - d)^dt equal our v /= (1 + drag * dt).
float BulletDamping(float drag, float dt) {
    // Without drag or time nothing is damped, and the check also prevents the division by dt
    // below. With drag 1 and dt 0.02, keep is (1 / 1.02)^50, about 0.371, so the result is about
    // 0.629; Bullet's power of 0.02 then gives back the factor 1 / 1.02.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    double keep = std::pow(1.0 / (1.0 + static_cast<double>(drag) * dt), 1.0 / dt);
    return static_cast<float>(std::clamp(1.0 - keep, 0.0, 1.0));
}

// Builds the Bullet shape with the transform's scale included and records that scale, which
// Simulate compares to notice a resize. Returns null for a mesh without triangles, so callers must
// be ready for a collider that has no shape.
std::unique_ptr<btCollisionShape> BuildShape(ColliderState& s) {
    Collider& c = *s.collider;
    const Vec3 scale = AbsScale(c.GetTransform());
    s.scale = scale;
    std::unique_ptr<btCollisionShape> shape;
    switch (c.Shape()) {
        case ColliderShape::Box: {
            auto& b = static_cast<BoxCollider&>(c);
            // Half extents are kept at 0.5 mm or more, so a box with a zero size or scale on one
            // axis still has some thickness.
            Vec3 half = glm::max(b.Size() * scale * 0.5f, Vec3(0.0005f));
            shape = std::make_unique<btBoxShape>(ToBt(half));
            break;
        }
        case ColliderShape::Sphere: {
            auto& sp = static_cast<SphereCollider&>(c);
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under a scale
            // of (1, 2, 1) becomes 1.
            float k = std::max({scale.x, scale.y, scale.z});
            shape = std::make_unique<btSphereShape>(std::max(sp.Radius() * k, 0.0005f));
            break;
        }
        case ColliderShape::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            int axis = static_cast<int>(cap.Direction());
            float along = scale[axis];
            // The remainder picks the two axes other than the capsule's own. For axis 2 they are 0
            // and 1, and the larger scale of the two sets the radius.
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float r = std::max(cap.Radius() * across, 0.0005f);
            // Height includes both round caps, while Bullet wants just the straight part. Height 2
            // with radius 0.5 leaves 1; height 0.8 would give -0.2 and is raised to 0, which makes
            // a sphere.
            float cyl = std::max(cap.Height() * along - 2.0f * r, 0.0f);
            if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else shape = std::make_unique<btCapsuleShape>(r, cyl);
            break;
        }
        case ColliderShape::Mesh: {
            auto& m = static_cast<MeshCollider&>(c);
            s.meshVertices.clear();
            s.meshIndices.clear();
            s.meshArray.reset();
            if (m.TriangleCount() == 0) return nullptr;
            // Bullet does not copy this data but reads it through the pointers given to meshArray.
            // Both vectors must stay unchanged for as long as the shape exists.
            s.meshVertices.reserve(m.Vertices().size() * 3);
            for (const Vec3& v : m.Vertices()) {
                s.meshVertices.push_back(v.x);
                s.meshVertices.push_back(v.y);
                s.meshVertices.push_back(v.z);
            }
            s.meshIndices.assign(m.Indices().begin(), m.Indices().end());
            s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(m.TriangleCount()), s.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(m.Vertices().size()), s.meshVertices.data(), static_cast<int>(3 * sizeof(float)));
            auto mesh = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true, true);
            mesh->setLocalScaling(ToBt(scale));
            // Made after the scaling, since it measures the edges of the scaled triangles. The
            // shape keeps a pointer to this map and SmoothMeshEdges depends on it, so it has to
            // live as long as the shape.
            s.meshEdges = std::make_unique<btTriangleInfoMap>();
            btGenerateInternalEdgeInfo(mesh.get(), s.meshEdges.get());
            shape = std::move(mesh);
            break;
        }
    }
    // The way back from a shape to its collider, used by ColliderOfHit and ChildPairAllowed.
    if (shape) shape->setUserPointer(&s);
    return shape;
}

// World pose of the collider's shape (centre applied; a mesh ignores the centre).
void ColliderWorldPose(const ColliderState& s, Vec3& pos, Quat& rot) {
    const Transform& t = s.collider->GetTransform();
    rot = t.Rotation();
    pos = s.mesh ? t.Position() : t.TransformPoint(s.collider->Center());
}

// The Bullet frame of a body: the object's pose moved to the centre of mass.
void BodyFrame(const Rigidbody& rb, Vec3& pos, Quat& rot) {
    const Transform& t = rb.GetTransform();
    rot = t.Rotation();
    pos = t.TransformPoint(rb.CenterOfMass());
}

// Gives the collider's pose relative to the body's centre of mass, which is the origin of the
// Bullet body. Both poses are taken in world space first, so the scale is already included. With a
// centre of mass at (0, 0.4, 0) and a collider centred at (0, 1, 0) on the same unscaled object,
// the offset is (0, 0.6, 0).
void LocalToBody(const BodyState& b, const ColliderState& s, Vec3& lp, Quat& lr) {
    Vec3 bp, cp;
    Quat br, cr;
    BodyFrame(*b.rb, bp, br);
    ColliderWorldPose(s, cp, cr);
    Quat inv = glm::inverse(br);
    lp = inv * (cp - bp);
    lr = glm::normalize(inv * cr);
}

}  // namespace

// ================================================================ PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<WorldImpl>()) {
    impl->owner = this;
    // Sets all 32 bits in each row, so every layer collides with every other until
    // IgnoreLayerCollision says otherwise.
    matrix.fill(0xffffffffu);
    impl->world->setGravity(ToBt(gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the system (never the case in a World, but guard anyway).
    for (auto& c : impl->colliders) {
        // With state cleared, an Unregister call that comes later returns at once and does not
        // reach into the destroyed world.
        c->collider->world = nullptr;
        c->collider->state = nullptr;
    }
    for (auto& b : impl->bodies) {
        b->rb->world = nullptr;
        b->rb->state = nullptr;
    }
    for (auto& w : impl->wheels) {
        w->wheel->world = nullptr;
        w->wheel->state = nullptr;
    }
    for (auto& j : impl->joints) {
        j->joint->world = nullptr;
        j->joint->state = nullptr;
    }
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity = g;
    impl->world->setGravity(ToBt(g));
    for (auto& b : impl->bodies) {
        // A body still waiting for its first Flush has no Bullet object yet; it receives the
        // world's gravity when it is added.
        if (!b->body) continue;
        b->body->setGravity(b->rb->UseGravity() ? ToBt(g) : btVector3(0, 0, 0));
        // Sleeping bodies would otherwise hang where they are, even if the new gravity pulls them
        // elsewhere.
        b->body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!SC_CHECK(a >= 0 && a <= 31 && b >= 0 && b <= 31)) return;
    // The matrix is kept symmetric: ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
    // That is why comparing row a alone is enough to see whether anything changed.
    uint32_t before = matrix[a];
    if (ignore) {
        matrix[a] &= ~(1u << b);
        matrix[b] &= ~(1u << a);
    } else {
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    }
    if (matrix[a] != before) {
        impl->matrixDirty = true;
        impl->structureDirty = true;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!SC_CHECK(a >= 0 && a <= 31 && b >= 0 && b <= 31)) return false;
    return (matrix[a] & (1u << b)) == 0;
}

// A layer out of range gets an empty mask and not a read past the matrix.
LayerMask PhysicsWorld::CollisionMaskOf(int layer) const { return layer >= 0 && layer < 32 ? matrix[layer] : 0u; }

// Walks from the object up through its parents and returns the first body registered with this
// world. A Rigidbody that is not registered is passed over, so a body higher up can take over its
// colliders and wheels.
BodyState* PhysicsWorld::FindLiveBody(const GameObject& object) const {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (const auto& comp : o->Components()) {
            auto* rb = ComponentAs<Rigidbody>(comp.get());
            if (rb && rb->state && rb->world == this) return rb->state;
        }
    }
    return nullptr;
}

// Asks everything below an object to look up its body again. It sets flags on the components
// alone; the caller must also set structureDirty, or Flush returns before reading them.
void PhysicsWorld::MarkSubtree(const GameObject& o) {
    for (const auto& comp : o.Components()) {
        if (auto* c = ComponentAs<Collider>(comp.get()); c && c->state) c->state->needsResolve = true;
        else if (auto* wc = ComponentAs<WheelCollider>(comp.get()); wc && wc->state) wc->state->needsResolve = true;
        else if (auto* j = ComponentAs<Joint>(comp.get()); j && j->state) j->state->dirty = true;
    }
    for (const GameObject* child : o.Children()) MarkSubtree(*child);
}

PhysicsStats PhysicsWorld::Stats() const {
    PhysicsStats s;
    s.bodies = static_cast<int>(impl->bodies.size());
    for (auto& c : impl->colliders) s.staticObjects += (c->inWorld && !c->body) ? 1 : 0;
    s.touchingPairs = static_cast<int>(impl->current.size());
    s.vehicles = static_cast<int>(impl->vehicles.size());
    return s;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider& c) {
    if (c.state) return;
    auto s = std::make_unique<ColliderState>();
    s->collider = &c;
    s->owner = &c.Owner();
    s->transform = &c.Owner().GetTransform();
    s->serial = c.Serial();
    s->layer = c.Owner().Layer();
    s->layerBit = LayerBit(s->layer);
    s->mask = matrix[s->layer];
    s->trigger = c.IsTrigger();
    s->mesh = c.Shape() == ColliderShape::Mesh;
    s->info.collider = s.get();
    c.state = s.get();
    c.world = this;
    impl->colliders.push_back(std::move(s));
    impl->structureDirty = true;
}

namespace {
// Concerns colliders with an object of their own, static ones and followers. A collider inside its
// body's shape has inWorld false and is left alone. The object itself is kept so that AddOwnObject
// can use it again.
void RemoveOwnObject(WorldImpl& w, ColliderState& s) {
    if (s.inWorld && s.object) w.world->removeCollisionObject(s.object.get());
    s.inWorld = false;
}
}  // namespace

void PhysicsWorld::Unregister(Collider& c) {
    ColliderState* s = c.state;
    if (!s) return;
    RemoveOwnObject(*impl, *s);
    if (s->body) s->body->dirty = true;
    // The body's compound may still point at the shape: rebuild it before the shape goes.
    auto it = std::find_if(impl->colliders.begin(), impl->colliders.end(),
                           [s](const std::unique_ptr<ColliderState>& p) { return p.get() == s; });
    // Ownership moves to a local, so the collider leaves the list that Flush walks while its shape
    // stays alive until this function returns. The body's old compound refers to that shape until
    // Flush replaces it.
    std::unique_ptr<ColliderState> owned = std::move(*it);
    impl->colliders.erase(it);
    BodyState* b = owned->body;
    if (b) {
        std::erase(b->children, s);
        std::erase(b->followers, s);
    }
    c.state = nullptr;
    c.world = nullptr;
    impl->structureDirty = true;
    // Without a body there is no compound to rebuild, and the collider's own object has already
    // left the world, so the remaining work can wait.
    if (b) Flush();  // rebuilds the compound without this shape
    // Ray hits and wheels store plain pointers to collider states. They are cleared here because
    // this one is freed at the end of the function.
    for (auto& v : impl->vehicles)
        for (auto& h : v->rayHits)
            if (h == s) h = nullptr;
    for (auto& w : impl->wheels)
        if (w->ground == s) w->ground = nullptr;
}

// The shape is marked for a rebuild and the body for a new lookup. Several edits before the next
// Flush are handled by one rebuild.
void PhysicsWorld::ColliderChanged(Collider& c) {
    if (!c.state) return;
    c.state->shapeDirty = true;
    c.state->needsResolve = true;
    c.state->trigger = c.IsTrigger();
    impl->structureDirty = true;
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.state) return;
    auto b = std::make_unique<BodyState>();
    b->rb = &rb;
    b->serial = rb.Serial();
    b->info.body = b.get();
    rb.state = b.get();
    rb.world = this;
    impl->bodies.push_back(std::move(b));
    impl->structureDirty = true;
    if (!impl->drawPoses) impl->drawPoses = &DrawPoses::Of(rb.GetWorld());
    // Colliders, wheels and joints below may so far belong to a body higher up or to none. They
    // have to be matched again now that a nearer one exists.
    MarkSubtree(rb.Owner());
}

// Detaches everything that refers to the body before freeing it, and marks it for a new lookup.
// Colliders then join a body further up or become static at the next Flush.
void PhysicsWorld::Unregister(Rigidbody& rb) {
    BodyState* b = rb.state;
    if (!b) return;
    // Joints and vehicles first: they hold the Bullet body.
    for (auto& j : impl->joints) {
        if (j->a == b || j->b == b) {
            // Bullet's constraint refers to both bodies, so it leaves the world while they still
            // exist. The joint stays registered and dirty, ready for RebuildJoints to deal with.
            if (j->constraint) impl->world->removeConstraint(j->constraint.get());
            j->constraint.reset();
            j->a = j->b = nullptr;
            j->dirty = true;
        }
    }
    if (b->vehicle) {
        VehicleState* v = b->vehicle;
        for (WheelState* w : v->wheels) w->body = nullptr, w->index = -1, w->grounded = false, w->needsResolve = true;
        std::erase_if(impl->vehicles, [v](const std::unique_ptr<VehicleState>& p) { return p.get() == v; });
        b->vehicle = nullptr;
    }
    // Catches wheels that point to this body but were not in the vehicle's list, for example when
    // no vehicle had been built yet.
    for (auto& w : impl->wheels)
        if (w->body == b) w->body = nullptr, w->index = -1, w->needsResolve = true;
    if (b->body) {
        // The velocities are saved in the component. If it is registered again, Flush starts the
        // new Bullet body with them, so the object keeps its motion.
        rb.velocity = ToVec(b->body->getLinearVelocity());
        rb.angularVelocity = ToVec(b->body->getAngularVelocity());
        if (b->inWorld) impl->world->removeRigidBody(b->body.get());
    }
    for (auto& c : impl->colliders) {
        if (c->body != b) continue;
        // Followers have their own objects in the world, and these were placed relative to the
        // body that is going away.
        RemoveOwnObject(*impl, *c);
        c->body = nullptr;
        c->childIndex = -1;
        c->needsResolve = true;
    }
    auto it = std::find_if(impl->bodies.begin(), impl->bodies.end(),
                           [b](const std::unique_ptr<BodyState>& p) { return p.get() == b; });
    impl->bodies.erase(it);
    rb.state = nullptr;
    rb.world = nullptr;
    impl->structureDirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (!rb.state) return;
    rb.state->dirty = true;
    impl->structureDirty = true;
}

// ---------------------------------------------------------------- structure

namespace {

// A follower's pose is its body's current pose with the stored offset applied; a static collider's
// comes from its transform. In the first case localPos and localRot must be up to date, in the
// second they are not used.
void SetOwnObjectPose(ColliderState& s) {
    if (!s.object) return;
    if (s.body && s.body->body) {
        s.object->setWorldTransform(s.body->body->getWorldTransform() * ToBt(s.localPos, s.localRot));
    } else {
        Vec3 p;
        Quat r;
        ColliderWorldPose(s, p, r);
        s.object->setWorldTransform(ToBt(p, r));
    }
    s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
}

// Puts a static collider or a follower into the world as its own object. The caller must have
// removed it first, since flags and group are fixed for the pairs formed when it is added. A mesh
// without triangles has no shape and stays out.
void AddOwnObject(WorldImpl& w, ColliderState& s) {
    if (!s.shape) return;
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s.body) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (s.mesh) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;  // see SmoothMeshEdges
    o.setCollisionFlags(flags);
    // Riders are kinematic and always awake; static colliders rest for good (Bullet then neither
    // refreshes their bounds each step nor pairs them with sleeping bodies).
    o.forceActivationState(s.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    s.info.body = s.body;
    s.info.collider = &s;
    s.info.layers = s.layerBit;
    s.info.mask = s.mask;
    o.setUserPointer(&s.info);
    // Marks the collider as having its own object, so ComposeWorldTransform adds no offset to the
    // object's pose.
    s.childIndex = -1;
    SetOwnObjectPose(s);
    // The group does not decide what collides here: with PairFilter installed, Bullet asks it in
    // place of comparing groups and masks.
    int group = s.body ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter;
    w.world->addCollisionObject(&o, group, btBroadphaseProxy::AllFilter);
    s.inWorld = true;
}

// A static collider moved by game code: bodies resting where it now is must wake to feel it (two
// resting objects are never tested against each other).
void WakeBodiesTouching(WorldImpl& w, const btCollisionObject& moved) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!o->isStaticObject()) o->activate(true);
            return true;
        }
    } waker;
    btVector3 lo, hi;
    moved.getCollisionShape()->getAabb(moved.getWorldTransform(), lo, hi);
    // Compares bounding boxes and not the exact shapes, so a body close by may be woken without
    // being touched; it goes back to sleep by itself.
    w.broadphase->aabbTest(lo, hi, waker);
}

void ApplyMassProps(BodyState& b, float step) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    btCollisionShape* shape = body.getCollisionShape();
    const bool kinematic = rb.IsKinematic();
    // Both flags are cleared before one is chosen. Bullet also marks a body as static when it gets
    // zero mass, so a kinematic body that turns dynamic would otherwise stay immovable.
    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        if (b.children.empty()) {
            // The placeholder shape is much smaller than this ball and would give a body that
            // spins far too easily. For 10 kg the result is 0.4 * 10 * 0.25 = 1.
            float i = 0.4f * rb.Mass() * 0.25f;  // a solid ball of 0.5 m radius
            inertia = btVector3(i, i, i);
        } else {
            shape->calculateLocalInertia(rb.Mass(), inertia);
        }
        body.setMassProps(rb.Mass(), inertia);
        // Bullet's ordinary setter refuses to leave DISABLE_DEACTIVATION, so the state is forced.
        // Otherwise a body that was once kinematic would never fall asleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        const uint32_t c = rb.Constraints();
        body.setLinearFactor(btVector3((c & FreezePositionX) ? 0.0f : 1.0f, (c & FreezePositionY) ? 0.0f : 1.0f,
                                       (c & FreezePositionZ) ? 0.0f : 1.0f));
        if ((c & FreezeRotation) == FreezeRotation) {
            body.setAngularFactor(0.0f);
        } else {
            body.setAngularFactor(1.0f);
            // The angular factor works on world axes, whereas these constraints follow the body's
            // own axes. A zero inverse inertia makes the body unturnable about that local axis. It
            // has to come after setMassProps, which recomputes these values, and before
            // updateInertiaTensor, which carries them into world space.
            btVector3 inv = body.getInvInertiaDiagLocal();
            if (c & FreezeRotationX) inv.setX(0.0f);
            if (c & FreezeRotationY) inv.setY(0.0f);
            if (c & FreezeRotationZ) inv.setZ(0.0f);
            body.setInvInertiaDiagLocal(inv);
        }
        body.updateInertiaTensor();
    }
    // The flag is read when the body is added to the world, so it has to be right before
    // addRigidBody runs.
    if (rb.UseGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    body.setDamping(BulletDamping(rb.Drag(), step), BulletDamping(rb.AngularDrag(), step));
    // The damping factors hold for one step length. Simulate compares this value and works them
    // out again when the step differs.
    b.dampingStep = step;
}

}  // namespace

// Brings Bullet up to date with the flagged changes and returns at once when there are none. The
// order matters: colliders find their bodies and shapes first, bodies are then assembled from
// them, and joints and vehicles come last because they attach to finished bodies.
void PhysicsWorld::Flush() {
    WorldImpl& w = *impl;
    if (!w.structureDirty) return;
    w.structureDirty = false;
    std::vector<std::unique_ptr<btCollisionShape>> graveyard;  // old shapes outlive the compounds using them
    // Declared after the graveyard, so it is destroyed first: compounds go before the child shapes
    // they point to.
    std::vector<std::unique_ptr<btCompoundShape>> oldCompounds;

    // Changed layer rules touch every object. Pairs are decided when an object is added, so all
    // colliders and bodies are marked to be taken out and put back.
    if (w.matrixDirty) {
        w.matrixDirty = false;
        for (auto& c : w.colliders) {
            c->mask = matrix[c->layer];
            c->needsResolve = true;
        }
        for (auto& b : w.bodies) b->dirty = true;
    }

    // Attach each changed collider to its body (or none), rebuild its shape, re-add own objects.
    for (auto& cp : w.colliders) {
        ColliderState& c = *cp;
        if (!c.needsResolve && !c.shapeDirty) continue;
        RemoveOwnObject(w, c);
        BodyState* nb = FindLiveBody(c.collider->Owner());
        // The body that loses the collider and the one that gains it both need a new shape. When
        // it is the same body, it is simply marked twice.
        if (c.body) c.body->dirty = true;
        if (nb) nb->dirty = true;
        c.body = nb;
        c.childIndex = -1;
        c.trigger = c.collider->IsTrigger();
        c.mask = matrix[c.layer];
        if (c.shapeDirty || !c.shape) {
            if (c.shape) graveyard.push_back(std::move(c.shape));
            if (c.meshArray) {
                // The old mesh shape reads these arrays until it is gone: keep them with it.
                struct Keep : btEmptyShape {
                    std::unique_ptr<btTriangleInfoMap> edges;
                    std::unique_ptr<btTriangleIndexVertexArray> array;
                    std::vector<float> v;
                    std::vector<int> i;
                };
                // Built on btEmptyShape so that the mesh data can wait in the same list as the
                // shapes. It has to be moved away before BuildShape, which clears these members
                // for the new mesh.
                auto keep = std::make_unique<Keep>();
                keep->edges = std::move(c.meshEdges);
                keep->array = std::move(c.meshArray);
                // Moving a vector hands over its buffer without relocating it, so the addresses
                // the old shape reads stay valid.
                keep->v = std::move(c.meshVertices);
                keep->i = std::move(c.meshIndices);
                graveyard.push_back(std::move(keep));
            }
            c.shape = BuildShape(c);
            c.shapeDirty = false;
        }
        c.needsResolve = false;
        // Records the pose this rebuild is based on, so Simulate does not take it for a fresh
        // move.
        c.version = c.collider->GetTransform().Version();
        if (c.mesh && nb && !nb->rb->IsKinematic())
            Log::Warning("MeshCollider on '{}' rides on a dynamic rigid body: it collides but adds no mass.",
                         c.collider->Owner().Name());
        if (!nb) AddOwnObject(w, c);  // static or static trigger; followers are added with their body
    }

    // Rebuild dirty bodies: compound, mass properties, followers.
    for (auto& b : w.bodies)
        if (b->dirty) b->children.clear(), b->followers.clear();
    for (auto& cp : w.colliders) {
        ColliderState& c = *cp;
        if (!c.body || !c.body->dirty) continue;
        // Triggers and meshes get their own objects that follow the body. Collision flags belong
        // to a whole object, so a trigger cannot share one with solid shapes, and a triangle mesh
        // has no volume from which to derive inertia.
        if (c.trigger || c.mesh) c.body->followers.push_back(&c);
        else if (c.shape) c.body->children.push_back(&c);
    }
    for (auto& bp : w.bodies) {
        BodyState& b = *bp;
        if (!b.dirty) continue;
        b.dirty = false;
        Rigidbody& rb = *b.rb;
        Vec3 bpos;
        Quat brot;
        BodyFrame(rb, bpos, brot);
        // A new body starts with the velocities stored in the component. An existing one keeps
        // those Bullet has reached, so a rebuild in motion does not stop it.
        btVector3 keepV = ToBt(rb.velocity), keepW = ToBt(rb.angularVelocity);
        if (b.body) {
            keepV = b.body->getLinearVelocity();
            keepW = b.body->getAngularVelocity();
            // Taken out before its shape, mass or group changes, so that adding it again makes
            // Bullet form its pairs anew under the new settings.
            if (b.inWorld) w.world->removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        for (ColliderState* c : b.followers) RemoveOwnObject(w, *c);
        if (b.compound) oldCompounds.push_back(std::move(b.compound));

        btCollisionShape* shape = nullptr;
        uint32_t layers = 0, mask = 0;
        // Offsets are computed for all children first, as they decide whether a compound is
        // needed. The combined bits feed the coarse filters, PairFilter and QueryFilter::Object.
        for (ColliderState* c : b.children) {
            LocalToBody(b, *c, c->localPos, c->localRot);
            layers |= c->layerBit;
            mask |= c->mask;
        }
        // A single shape centred on the centre of mass is used directly, without a compound around
        // it. Its offset is set to exactly zero since a bare shape cannot hold one, and childIndex
        // 0 still marks it as part of the body.
        if (b.children.size() == 1 && NearlySame(b.children[0]->localPos, Vec3(0.0f)) &&
            NearlySame(b.children[0]->localRot, Quat(1, 0, 0, 0))) {
            b.children[0]->childIndex = 0;
            b.children[0]->localPos = Vec3(0.0f);
            b.children[0]->localRot = Quat(1, 0, 0, 0);
            shape = b.children[0]->shape.get();
        } else if (!b.children.empty()) {
            b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
            for (size_t i = 0; i < b.children.size(); ++i) {
                ColliderState* c = b.children[i];
                // The index must equal the shape's position in the compound, because
                // updateChildTransform uses it later.
                c->childIndex = static_cast<int>(i);
                b.compound->addChildShape(ToBt(c->localPos, c->localRot), c->shape.get());
            }
            shape = b.compound.get();
        } else {
            // Bullet needs a shape even for a body without colliders. With layers and mask left at
            // 0, the queries' filter passes it by.
            if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
            shape = b.placeholder.get();
        }
        b.info.layers = layers;
        b.info.mask = mask;
        if (!b.body) {
            // No motion state is given, so poses are read from and written to the body's transform
            // directly. Inertia is left out here because ApplyMassProps sets it a few lines below.
            btRigidBody::btRigidBodyConstructionInfo ci(rb.Mass(), nullptr, shape);
            ci.m_friction = 0.6f;
            ci.m_restitution = 0.0f;
            b.body = std::make_unique<btRigidBody>(ci);
            b.body->setUserPointer(&b.info);
        } else {
            b.body->setCollisionShape(shape);
        }
        b.body->setWorldTransform(ToBt(bpos, brot));
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        ApplyMassProps(b, Time::FixedStep);
        int group = rb.IsKinematic() ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
        w.world->addRigidBody(b.body.get(), group, btBroadphaseProxy::AllFilter);
        // Such a body is passed over when the world hands out gravity, so a value from before
        // UseGravity was switched off would stay in force.
        if (!rb.UseGravity()) b.body->setGravity(btVector3(0, 0, 0));
        b.inWorld = true;
        if (rb.IsKinematic()) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            b.body->setLinearVelocity(keepV);
            b.body->setAngularVelocity(keepW);
        }
        b.body->activate(true);
        b.version = rb.GetTransform().Version();
        // Comes after the body has its new pose, from which each follower's object is placed.
        for (ColliderState* c : b.followers) {
            LocalToBody(b, *c, c->localPos, c->localRot);
            AddOwnObject(w, *c);
        }
        // Joints and vehicles are tied to the body's frame, which starts at the centre of mass and
        // may just have moved.
        for (auto& j : w.joints)
            if (j->a == &b || j->b == &b) j->dirty = true;
        if (b.vehicle) b.vehicle->dirty = true;
    }

    RebuildJoints();
    RebuildVehicles();
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Simulate(float step) {
    WorldImpl& w = *impl;
    Flush();

    // Game code moved transforms since the last step: teleport.
    for (auto& bp : w.bodies) {
        BodyState& b = *bp;
        Rigidbody& rb = *b.rb;
        const Transform& t = rb.GetTransform();
        // A kinematic body below a moving parent (a character seated in a car) moves without its own
        // transform changing: its world pose is compared every step.
        const bool parented = rb.IsKinematic() && rb.Owner().Parent() != nullptr;
        if (t.Version() != b.version || parented) {
            b.version = t.Version();
            Vec3 p;
            Quat r;
            BodyFrame(rb, p, r);
            btTransform xf = ToBt(p, r);
            // The version can change without the pose doing so, as when only the scale is set.
            // Comparing the poses exactly avoids waking a sleeping body for that.
            if (!(b.body->getWorldTransform().getOrigin() == xf.getOrigin() &&
                  b.body->getWorldTransform().getRotation() == xf.getRotation())) {
                b.body->setWorldTransform(xf);
                b.body->setInterpolationWorldTransform(xf);
                b.body->activate(true);
            }
        }
        if (b.hasMove) {
            b.hasMove = false;
            btTransform xf = b.body->getWorldTransform();
            // A move without a queued rotation keeps the rotation the body has now.
            Quat rot = b.moveRotSet ? b.moveRot : ToQuat(xf.getRotation());
            Vec3 pos = b.movePos;
            // movePos is where the object's origin should go, while Bullet positions the centre of
            // mass. With a centre of mass at (0, 0.5, 0), an unrotated move to (2, 0, 0) puts the
            // body at (2, 0.5, 0).
            btTransform target = ToBt(pos + rot * rb.CenterOfMass(), rot);
            b.body->setWorldTransform(target);
            // For a kinematic body Bullet derives the velocity from the gap between the
            // interpolation pose and the new one. Leaving the old pose there makes the move push
            // things at the right speed; a teleport above sets both and has no velocity.
            if (!rb.IsKinematic()) b.body->setInterpolationWorldTransform(target);
            b.body->activate(true);
            b.moveRotSet = false;
            b.movedThisStep = true;
        }
    }
    bool relayered = false;  // something needs Flush again
    for (auto& cp : w.colliders) {
        ColliderState& c = *cp;
        if (c.owner->Layer() != c.layer) {
            c.layer = c.owner->Layer();
            c.layerBit = LayerBit(c.layer);
            c.needsResolve = true;
            relayered = true;
        }
        const uint64_t v = c.transform->Version();
        if (v != c.version) {
            c.version = v;
            // The scale is built into the shape, so a change means a new one. Flush also updates
            // the offset then, so the other branches can be skipped.
            if (AbsScale(c.collider->GetTransform()) != c.scale) {
                c.shapeDirty = true;
                relayered = true;
            } else if (!c.body) {
                if (FindLiveBody(c.collider->Owner())) {  // re-parented under a body
                    c.needsResolve = true;
                    relayered = true;
                    continue;
                }
                SetOwnObjectPose(c);
                if (c.object && c.inWorld) {
                    // Bullet has been told not to refresh the bounds of resting objects, so
                    // without this the collider would still be found at its old place.
                    w.world->updateSingleAabb(c.object.get());
                    WakeBodiesTouching(w, *c.object);
                }
            } else if (&c.collider->Owner() != &c.body->rb->Owner() && FindLiveBody(c.collider->Owner()) != c.body) {
                // (A collider beside its own Rigidbody cannot have changed bodies: no walk for those.)
                c.needsResolve = true;
                relayered = true;
            } else {
                Vec3 lp;
                Quat lr;
                LocalToBody(*c.body, c, lp, lr);
                // When the whole body moves, its colliders' world transforms change too and
                // rounding leaves tiny differences in the offset. The tolerance keeps these from
                // counting as a move within the body.
                if (!NearlySame(lp, c.localPos) || !NearlySame(lr, c.localRot)) {
                    c.localPos = lp;
                    c.localRot = lr;
                    if (c.childIndex >= 0 && c.body->compound) {
                        // Shifts the child in place and recomputes the compound's bounds, with no
                        // rebuild. A follower reaches neither branch: storing its new offset is
                        // enough, since its object is placed again further down.
                        c.body->compound->updateChildTransform(c.childIndex, ToBt(lp, lr), true);
                    } else if (c.childIndex >= 0) {
                        c.body->dirty = true;  // a lone shape moved off the centre: needs a compound
                        relayered = true;
                    }
                }
            }
        }
    }
    if (relayered) {
        // The loop marked colliders or bodies without touching structureDirty, and Flush would
        // return at once if it were not set.
        w.structureDirty = true;
        Flush();
    }
    // Followers ride on their body.
    for (auto& bp : w.bodies)
        for (ColliderState* c : bp->followers) SetOwnObjectPose(*c);

    // Queued forces, drag factors, velocities before the step.
    for (auto& bp : w.bodies) {
        BodyState& b = *bp;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (!rb.IsKinematic()) {
            if (b.dampingStep != step) {
                body.setDamping(BulletDamping(rb.Drag(), step), BulletDamping(rb.AngularDrag(), step));
                b.dampingStep = step;
            }
            Rigidbody::Pending& p = rb.pending;
            if (p.any) {
                body.applyCentralForce(ToBt(p.force));
                body.applyTorque(ToBt(p.torque));
                // A wanted change of velocity is turned into an impulse by the mass: 3 m/s on 10
                // kg is 30 Ns, which Bullet divides by the mass again.
                body.applyCentralImpulse(ToBt(p.impulse + p.deltaV * rb.Mass()));
                body.applyTorqueImpulse(ToBt(p.angularImpulse));
                // A change of spin is added directly, since the matching impulse would depend on
                // the inertia about each axis. The angular factor keeps fully frozen rotation at
                // zero.
                if (p.deltaW != Vec3(0.0f))
                    body.setAngularVelocity(body.getAngularVelocity() + ToBt(p.deltaW) * body.getAngularFactor());
                body.activate(true);
            }
        }
        // Cleared for kinematic bodies as well, so forces queued while a body is kinematic do not
        // burst out when it turns dynamic.
        rb.pending = {};
        b.startPosition = rb.GetTransform().Position();
        b.startRotation = rb.GetTransform().Rotation();
        b.preVelocity = ToVec(body.getLinearVelocity());
        b.preAngular = ToVec(body.getAngularVelocity());
        // Remembered because a body may fall asleep during the step; its last bit of movement must
        // still be written back afterwards.
        b.wasActive = body.isActive();
    }
    PrepareVehicles(step);

    // With zero substeps Bullet advances by exactly the given time in one go and does not keep a
    // remainder or interpolate.
    w.world->stepSimulation(step, 0, step);

    FinishVehicles(step);
    // Dynamic bodies write their pose back; then every version is recorded after all writes, so a parent
    // body moving its children's transforms does not read as a teleport of theirs.
    // Parents before children: a parent's write moves its children's transforms, each child's own write
    // then puts it where its body is.
    bool anyMoved = false;
    if (w.drawPoses) w.drawPoses->BeginStep();
    w.writeOrder.clear();
    for (auto& bp : w.bodies) {
        // Depth is the number of parents: 0 for a root object, 2 for a grandchild. Sorting by it
        // puts parents first, and the stable sort keeps registration order within a level.
        int depth = 0;
        for (const GameObject* o = bp->rb->Owner().Parent(); o; o = o->Parent()) ++depth;
        w.writeOrder.push_back({depth, bp.get()});
    }
    std::stable_sort(w.writeOrder.begin(), w.writeOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : w.writeOrder) {
        BodyState& b = *entry.second;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        const bool moving = rb.IsKinematic() ? false : (b.wasActive || body.isActive());
        if (!moving && !rb.IsKinematic()) continue;
        // A kinematic body follows its transform; only a MovePosition/MoveRotation of this step is written
        // back (the transform may have moved on with its parent since the body was placed).
        if (rb.IsKinematic() && !b.movedThisStep) continue;
        b.movedThisStep = false;
        if (!rb.IsKinematic()) {
            const uint32_t c = rb.Constraints();
            // Zero inverse inertia stops new spin about a frozen local axis but does not remove
            // what is already there, and turning about the free axes can bring some back. The
            // velocity is taken into body space, stripped and rotated back.
            if ((c & FreezeRotation) && (c & FreezeRotation) != FreezeRotation) {
                btMatrix3x3 basis = body.getWorldTransform().getBasis();
                btVector3 wl = basis.transpose() * body.getAngularVelocity();
                if (c & FreezeRotationX) wl.setX(0.0f);
                if (c & FreezeRotationY) wl.setY(0.0f);
                if (c & FreezeRotationZ) wl.setZ(0.0f);
                body.setAngularVelocity(basis * wl);
            }
        }
        const btTransform& xf = body.getWorldTransform();
        Quat r = glm::normalize(ToQuat(xf.getRotation()));
        // The reverse of the shift made for a move: from the centre of mass back to the object's
        // origin.
        Vec3 p = ToVec(xf.getOrigin()) - r * rb.CenterOfMass();
        Transform& t = rb.GetTransform();
        // Skipping a write that would change nothing avoids raising the transform's version
        // without need.
        if (rb.IsKinematic() && NearlySame(p, t.Position()) && NearlySame(r, t.Rotation())) continue;
        t.SetPositionAndRotation(p, r);
        anyMoved = true;
        if (w.drawPoses && !rb.IsKinematic()) {
            // Drawn from where the last step left it, unless game code put it somewhere else since
            // (a teleport is drawn at once, not swept across).
            const bool continues = b.hasEnd && glm::length(b.startPosition - b.endPosition) < TeleportDistance;
            // If the last step ended at x = 2 and this one starts at 2.1, the 0.1 m is below the
            // limit and drawing goes on from 2. If it starts at 5, the body was teleported and is
            // drawn from 5.
            w.drawPoses->AddMotion(rb.Owner(), continues ? b.endPosition : b.startPosition,
                                   continues ? b.endRotation : b.startRotation, p, r);
            b.endPosition = p;
            b.endRotation = r;
            b.hasEnd = true;
        }
    }
    // A body at rest forgets its last end pose, so when it moves again it is drawn from where it
    // then starts.
    for (auto& entry : w.writeOrder)
        if (entry.second->hasEnd && !(entry.second->wasActive || entry.second->body->isActive()))
            entry.second->hasEnd = false;
    if (anyMoved) {
        // Covers all bodies, since a written parent also changes the versions of objects below it
        // that were not written themselves.
        for (auto& bp : w.bodies) bp->version = bp->rb->GetTransform().Version();
        // Colliders without a body are left out, so a static one moved by game code is still
        // noticed in the next step.
        for (auto& cp : w.colliders)
            if (cp->body) cp->version = cp->collider->GetTransform().Version();
        for (auto& wp : w.wheels)
            if (wp->body) wp->version = wp->wheel->GetTransform().Version();
    }

    // Comes last, when the transforms already hold the poses of this step.
    GatherContacts();
}

}  // namespace Engine
