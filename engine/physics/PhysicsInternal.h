#pragma once
// Bullet-side state shared by the physics .cpp files. Bullet types are only forward-declared here, so
// nothing outside engine/physics/*.cpp ever sees a Bullet header.
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class btCollisionObject;
class btRigidBody;
class btCollisionShape;
class btCompoundShape;
class btTriangleIndexVertexArray;
struct btTriangleInfoMap;
class btRaycastVehicle;
class btTypedConstraint;
class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;
struct btVehicleRaycaster;
class btTransform;

namespace Engine {
class Collider;
class DrawPoses;
class GameObject;
class Transform;
class Rigidbody;
class WheelCollider;
class Joint;
class PhysicsWorld;

namespace PhysicsDetail {

struct BodyState;
struct ColliderState;
struct VehicleState;

// Hung on every Bullet collision object (user pointer) and read by the pair filter and the queries.
struct ObjectInfo {
    BodyState* body = nullptr;          // the rigid body the object is or follows
    ColliderState* collider = nullptr;  // set for single-collider objects (static, trigger, mesh)
    uint32_t layers = 0;                // union of the layer bits of its colliders
    uint32_t mask = 0;                  // union of the collision-matrix rows of those layers
};

struct ColliderState {
    ~ColliderState();
    Collider* collider = nullptr;
    const GameObject* owner = nullptr;  // the collider's object and transform, read every step
    const Transform* transform = nullptr;
    uint64_t serial = 0;
    int layer = 0;
    uint32_t layerBit = 0;
    uint32_t mask = 0;
    bool trigger = false;
    bool mesh = false;
    BodyState* body = nullptr;  // the live rigid body it belongs to (compound child or follower)
    int childIndex = -1;        // index in the body's compound, -1 when it has its own object
    bool needsResolve = true;   // find the rigid body again
    bool shapeDirty = true;
    uint64_t version = UINT64_MAX;  // the transform version last seen
    Vec3 scale{1.0f};               // world scale the shape was built with
    // Pose of the shape relative to the body's centre of mass (compound child / follower), or world pose
    // (static object).
    Vec3 localPos{0.0f};
    Quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btTriangleInfoMap> meshEdges;  // internal-edge data, so bodies slide over seams smoothly
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;  // own object: static, trigger, mesh
    bool inWorld = false;
    ObjectInfo info;
};

struct BodyState {
    ~BodyState();
    Rigidbody* rb = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // stands in while the body has no solid collider
    std::vector<ColliderState*> children;           // solid, in compound order
    std::vector<ColliderState*> followers;          // triggers and meshes riding along
    bool dirty = true;                              // compound and mass properties need a rebuild
    bool inWorld = false;
    uint64_t version = UINT64_MAX;
    bool hasMove = false;
    bool movedThisStep = false;  // a kinematic body moved by MovePosition/MoveRotation in this step
    Vec3 movePos{0.0f};
    Quat moveRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool moveRotSet = false;
    Vec3 preVelocity{0.0f};
    Vec3 preAngular{0.0f};
    bool wasActive = false;
    float dampingStep = -1.0f;  // step length the Bullet damping factors were computed for
    // Drawing: the object's pose at the start of this step and at the end of the last one it moved in.
    Vec3 startPosition{0.0f};
    Quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 endPosition{0.0f};
    Quat endRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasEnd = false;
    VehicleState* vehicle = nullptr;
    ObjectInfo info;
};

struct WheelState {
    WheelCollider* wheel = nullptr;
    uint64_t serial = 0;
    BodyState* body = nullptr;
    int index = -1;  // in the vehicle
    uint64_t version = UINT64_MAX;
    bool needsResolve = true;
    // Read-outs after the step.
    bool grounded = false;
    ColliderState* ground = nullptr;
    ObjectId groundId;
    Vec3 point{0.0f}, normal{0.0f};
    float force = 0.0f;
    float skid = 1.0f;
    float suspensionLength = 0.0f;
    float rpm = 0.0f;
    Vec3 position{0.0f};
    Quat chassisRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float spin = 0.0f;  // radians rolled, positive forward
};

struct VehicleState {
    ~VehicleState();
    BodyState* body = nullptr;
    std::vector<WheelState*> wheels;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<ColliderState*> rayHits;  // filled by the raycaster in wheel order during the step
    bool dirty = true;
    bool updated = false;  // the wheels were simulated this step
};

struct JointState {
    ~JointState();
    Joint* joint = nullptr;
    BodyState* a = nullptr;
    BodyState* b = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    bool dirty = true;
    // The joint frame in each body's centre-of-mass frame, taken at the first build (or Rebuild) and kept
    // across body rebuilds (a kinematic/dynamic switch), so the limits stay measured from that pose.
    bool framesSet = false;
    ObjectId connectedId;  // the partner the frames were taken with
    Vec3 posA{0.0f}, posB{0.0f};
    Quat rotA{1.0f, 0.0f, 0.0f, 0.0f}, rotB{1.0f, 0.0f, 0.0f, 0.0f};
};

struct PairKey {
    uint64_t lo = 0, hi = 0;  // collider serials, lo < hi
    bool operator==(const PairKey&) const = default;
    bool operator<(const PairKey& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
};

struct ContactRecord {
    Vec3 point{0.0f};
    Vec3 normalOnLo{0.0f};  // pointing from hi towards lo
    float separation = 0.0f;
};

struct PairRecord {
    PairKey key;
    ObjectId loId, hiId;          // the two colliders
    ObjectId loBodyId, hiBodyId;  // their rigid bodies at the time (none if static)
    bool trigger = false;
    bool isNew = false;
    Vec3 impulseOnLo{0.0f};
    Vec3 relVelLo{0.0f};        // hi's velocity minus lo's
    uint32_t firstContact = 0;  // in WorldImpl::contactPool, this step only
    uint32_t contactCount = 0;
};

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();
    PhysicsWorld* owner = nullptr;
    DrawPoses* drawPoses = nullptr;  // where the step's motions go for drawing
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<ColliderState>> colliders;  // registration order
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<std::unique_ptr<WheelState>> wheels;
    std::vector<std::unique_ptr<VehicleState>> vehicles;
    std::vector<std::unique_ptr<JointState>> joints;
    bool structureDirty = true;
    bool matrixDirty = false;

    std::vector<PairRecord> current;   // this step, sorted by key
    std::vector<PairRecord> previous;  // last step
    std::vector<PairRecord> ended;     // in previous, not in current
    std::vector<ContactRecord> contactPool;
    std::vector<std::pair<int, BodyState*>> writeOrder;  // (hierarchy depth, body), scratch of the step
    Collision scratch;                                   // handed to collision calls
    bool contactsReady = false;
};

// Two sets of layers interact when each side's layers are in the other side's collision mask.
inline bool Interacts(uint32_t layersA, uint32_t maskA, uint32_t layersB, uint32_t maskB) {
    return (layersA & maskB) != 0 && (layersB & maskA) != 0;
}

// Helpers shared by the .cpp files (defined in PhysicsWorld.cpp).
ColliderState* ColliderOfHit(const btCollisionObject* object, int childIndex);
bool ContainsPoint(const ColliderState& c, const Vec3& worldPoint);
void ComposeWorldTransform(const btTransform& objectTransform, const ColliderState& c, btTransform& out);
}  // namespace PhysicsDetail
}  // namespace Engine
