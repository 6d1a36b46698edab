// The cost of one physics step for the street mix of quality 2 (18 raycast cars, 28 capsule characters,
// a static city mesh) and for ten times that population, through our layer (a World ticked one step,
// drivers in OnPhysicsStep, contacts delivered, poses written back) and through raw Bullet doing the
// same simulation work (same shapes, masses, wheels and inputs; no transforms, no contact calls).
// BM_Overhead runs both side by side and reports ours / raw. BM_Raycast100 and BM_OverlapSphere20 time
// batches of queries in the same street.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"
#include "engine/physics/WheelCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Engine::Vec3;
// Both sides step with this value, and it also feeds the walkers' turning and the raw damping
// formula, so changing it changes the simulated work on both sides together.
constexpr float Step = Engine::Time::FixedStep;

// ---------------------------------------------------------------- shared scene description

struct CityMesh {
    // Three indices form one triangle. Both scenes are built from the same arrays, so they collide
    // with identical geometry.
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
};

// A 240 m square of ground in 10 m cells and a grid of 20 m buildings between 30 m wide streets.
CityMesh MakeCity() {
    CityMesh m;
    const int cells = 24;
    const float cell = 10.0f, half = cells * cell * 0.5f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) m.vertices.push_back({-half + x * cell, 0.0f, -half + z * cell});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // The corners of a cell are numbered row by row with cells + 1 = 25 vertices per row.
            // Cell (0, 0) gets a = 0, b = 1, c = 25, d = 26, and the winding a, c, b and b, c, d
            // makes both ground triangles face up.
            uint32_t a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    auto box = [&](Vec3 lo, Vec3 hi) {
        // Taken before the corners are added, so the face table below can use 0 to 7 whatever the
        // mesh already holds.
        uint32_t base = static_cast<uint32_t>(m.vertices.size());
        // The bits of i pick the corner: bit 0 the x side, bit 1 the y side, bit 2 the z side.
        // Corner 5 (binary 101) is high x, low y, high z. The face table depends on this
        // numbering.
        for (int i = 0; i < 8; ++i)
            m.vertices.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
        const uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                      {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (auto& f : faces) {
            m.indices.insert(m.indices.end(),
                             {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
        }
    };
    for (int bz = -2; bz <= 2; ++bz)
        for (int bx = -2; bx <= 2; ++bx) {
            Vec3 c(bx * 50.0f + 25.0f, 0, bz * 50.0f + 25.0f);
            // The mask keeps the height step between 0 and 3 for negative sums too: bx + bz = -1
            // gives 3, a height of 12 + 9 = 21 m, and -4 gives 0, a height of 12 m.
            box(c - Vec3(10, 0, 10), c + Vec3(10, 12 + 3 * ((bx + bz) & 3), 10));
        }
    return m;
}

// Cars on the streets (x = -25 + 50 k lanes), characters on the pavements beside them.
Vec3 CarStart(int i) { return {-100.0f + 50.0f * (i % 5) + 4.0f * ((i / 5) % 2), 1.0f, -110.0f + 6.0f * (i / 10)}; }
// Twenty characters fill one z row, as five groups 50 m apart with four places 2 m apart in each.
// Character 27 stands at x = -90 + 100 + 2 = 12 and z = -107.5.
Vec3 CharacterStart(int i) {
    return {-90.0f + 50.0f * (i % 5) + 2.0f * ((i / 5) % 4), 1.0f, -110.0f + 2.5f * (i / 20)};
}
// Steering cycles through 0.3 to 0.5 of full lock, so car 7 gets 0.4. No car drives straight.
float CarSteer(int i) { return 0.3f + 0.05f * (i % 5); }
constexpr float CarAccel = 0.5f;

// Order matters: the first two mounts have positive z and are the front wheels, and the raw side
// steers the wheels with index below 2. Positions are relative to the car's origin, not its centre
// of mass.
const Vec3 WheelMounts[4] = {
    {-0.8f, -0.05f, 1.3f}, {0.8f, -0.05f, 1.3f}, {-0.8f, -0.05f, -1.3f}, {0.8f, -0.05f, -1.3f}};
constexpr float WheelRadius = 0.35f, WheelRest = 0.4f, CarMass = 1200.0f, CharacterMass = 70.0f;

// ---------------------------------------------------------------- our layer

class BenchDriver : public Engine::Component {
public:
    // Not owned, and used without a check, so it must be set before the first physics step.
    // OurScene does so right after adding the component.
    Engine::VehicleController* car = nullptr;
    float steer = 0.0f;
    void OnPhysicsStep() override { car->Move(steer, CarAccel, 0.0f, 0.0f); }
};

// Walks in a circle by writing the velocity each step. The raw scene repeats the same arithmetic
// in StepOnce, so a change here needs the same change there.
class BenchWalker : public Engine::Component {
public:
    Engine::Rigidbody* rb = nullptr;
    float phase = 0.0f;
    void OnPhysicsStep() override {
        // The heading turns half a radian per second, so at 1.5 m/s the intended path is a circle
        // of 3 m radius.
        phase += Step * 0.5f;
        // Only the horizontal part is replaced. Keeping y leaves falling and ground contact to the
        // solver.
        Vec3 v = rb->Velocity();
        rb->SetVelocity(Vec3(std::cos(phase) * 1.5f, v.y, std::sin(phase) * 1.5f));
    }
};

struct OurScene {
    Engine::World world;
    OurScene(int cars, int characters, const CityMesh& city) {
        // The query benchmarks and BM_OurStep fetch this system later and use it without a null
        // check.
        world.GetOrAddSystem<Engine::PhysicsWorld>();
        auto& ground = world.CreateObject("City");
        ground.AddComponent<Engine::MeshCollider>().SetMesh(city.vertices, city.indices);
        for (int i = 0; i < cars; ++i) {
            auto& car = world.CreateObject("Car");
            car.GetTransform().SetPosition(CarStart(i));
            auto& rb = car.AddComponent<Engine::Rigidbody>();
            rb.SetMass(CarMass);
            // Must match com in RawScene, which has to shift its shapes and wheels by hand to get
            // the same balance.
            rb.SetCenterOfMass(Vec3(0, -0.2f, 0));
            auto& body = world.CreateObject("Body", &car);
            body.GetTransform().SetLocalPosition(Vec3(0, 0.2f, 0));
            body.AddComponent<Engine::BoxCollider>().SetSize(Vec3(1.8f, 0.6f, 4.0f));
            auto& ctl = car.AddComponent<Engine::VehicleController>();
            for (int w = 0; w < 4; ++w) {
                auto& wo = world.CreateObject("Wheel", &car);
                wo.GetTransform().SetLocalPosition(WheelMounts[w]);
                auto& wc = wo.AddComponent<Engine::WheelCollider>();
                wc.radius = WheelRadius;
                wc.suspensionDistance = WheelRest;
                // The wheels go in with the order of WheelMounts, front pair first.
                ctl.wheels[w] = &wc;
            }
            auto& d = car.AddComponent<BenchDriver>();
            d.car = &ctl;
            d.steer = CarSteer(i);
        }
        for (int i = 0; i < characters; ++i) {
            auto& ch = world.CreateObject("Walker");
            ch.GetTransform().SetPosition(CharacterStart(i));
            auto& cap = ch.AddComponent<Engine::CapsuleCollider>();
            cap.SetRadius(0.3f);
            // This is the full height with both caps. The raw capsule takes only the straight part
            // between them: 1.8 - 2 * 0.3 = 1.2.
            cap.SetHeight(1.8f);
            auto& rb = ch.AddComponent<Engine::Rigidbody>();
            rb.SetMass(CharacterMass);
            rb.SetConstraints(Engine::FreezeRotation);
            auto& wk = ch.AddComponent<BenchWalker>();
            wk.rb = &rb;
            // Different starting phases send the walkers off in different directions instead of
            // moving as one block.
            wk.phase = 0.3f * i;
        }
        world.FlushCreations();
        for (int i = 0; i < 50; ++i) world.Tick(Step);  // settle on the suspension
    }
    void StepOnce() { world.Tick(Step); }
};

// ---------------------------------------------------------------- raw Bullet

// The same mesh-seam smoothing our layer does (one global hook in Bullet; both sides install the same).
bool RawSmooth(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
               const btCollisionObjectWrapper* w1, int part1, int index1) {
    // The double-sided flags let a contact from either side of a triangle keep its side when its
    // normal is corrected.
    const int flags = BT_TRIANGLE_CONCAVE_DOUBLE_SIDED | BT_TRIANGLE_CONVEX_DOUBLE_SIDED;
    // Bullet may pass the pair in either order, while the adjusting call wants the triangle first
    // with its own part and index. A pair without a triangle is left as it is.
    if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0, flags);
    else if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1, flags);
    return true;
}

// Declaration order carries the lifetimes here. Members are destroyed in reverse, so the
// dispatcher, broadphase and solver outlive the world that points to them, and the shapes outlive
// the bodies that use them.
struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    // Bullet's index and vertex array keeps pointers into verts and tris and copies nothing, so
    // neither may be resized once the shape is built.
    std::vector<float> verts;
    std::vector<int> tris;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> cityShape;
    btTriangleInfoMap cityEdges;
    std::unique_ptr<btCollisionObject> cityObject;
    // Bullet takes half extents, so this is the 1.8 x 0.6 x 4 m body box of our scene. One shape
    // serves all the cars.
    btBoxShape chassisBox{btVector3(0.9f, 0.3f, 2.0f)};
    btCapsuleShape capsule{0.3f, 1.2f};

    // Casts the suspension rays for one car, ignoring that car's own chassis.
    struct NotMe : btVehicleRaycaster {
        btDynamicsWorld* world = nullptr;
        const btCollisionObject* self = nullptr;
        void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
            struct CB : btCollisionWorld::ClosestRayResultCallback {
                CB(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
                const btCollisionObject* self = nullptr;
                // The wheel mounts lie inside the chassis box (y = -0.05, with the box from -0.1
                // to 0.5), so the own body must be left out. This override also replaces the base
                // class's group and mask test, so everything else can be hit.
                bool needsCollision(btBroadphaseProxy* p) const override { return p->m_clientObject != self; }
            } cb(from, to);
            cb.self = self;
            world->rayTest(from, to, cb);
            // A null result tells the vehicle that this wheel has no ground under it.
            if (!cb.hasHit()) return nullptr;
            result.m_hitPointInWorld = cb.m_hitPointWorld;
            result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
            result.m_distFraction = cb.m_closestHitFraction;
            return const_cast<btCollisionObject*>(cb.m_collisionObject);
        }
    };
    // The vehicle points to the caster and the body, and the body to the shape. Being declared
    // last of them, the vehicle is destroyed first.
    struct Car {
        std::unique_ptr<btCompoundShape> shape;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<NotMe> caster;
        std::unique_ptr<btRaycastVehicle> vehicle;
        float steer = 0.0f;
    };
    std::vector<Car> cars;
    std::vector<std::unique_ptr<btRigidBody>> walkers;
    std::vector<float> phases;

    RawScene(int carCount, int characters, const CityMesh& city) {
        {
            // A controller made only to read its default settings, so that a change to them
            // reaches the raw side too.
            Engine::VehicleController defaults;
            fullTorque = defaults.fullTorqueOverAllWheels;
            maxSteer = defaults.maxSteerAngle;
            downforce = defaults.downforce;
        }
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const Vec3& v : city.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
        tris.assign(city.indices.begin(), city.indices.end());
        // Counts are in triangles and vertices, strides in bytes: three ints per triangle and
        // three floats per vertex.
        array = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(tris.size() / 3), tris.data(),
                                                             3 * sizeof(int), static_cast<int>(city.vertices.size()),
                                                             verts.data(), 3 * sizeof(float));
        cityShape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true, true);
        // Needs the finished shape. It fills cityEdges and attaches it to the shape, which is
        // where the contact callback finds the edge data.
        btGenerateInternalEdgeInfo(cityShape.get(), &cityEdges);
        // Bullet calls this only for contacts where an object carries CF_CUSTOM_MATERIAL_CALLBACK,
        // so the flag set on the city below is what brings it into play.
        gContactAddedCallback = &RawSmooth;
        cityObject = std::make_unique<btCollisionObject>();
        cityObject->setCollisionShape(cityShape.get());
        cityObject->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                      btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        cityObject->forceActivationState(ISLAND_SLEEPING);  // as our layer keeps static colliders
        // With this off Bullet refreshes the bounds of active objects only, so the sleeping city
        // mesh costs nothing there in each step.
        world.setForceUpdateAllAabbs(false);
        world.addCollisionObject(cityObject.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // A Bullet body's origin is its centre of mass. Shapes and wheel mounts are therefore
        // shifted by -com and the body's position by +com: the box sits at 0.2 + 0.2 = 0.4 above a
        // body placed at 1.0 - 0.2 = 0.8, which is 1.2 in the world, as in our scene.
        const btVector3 com(0, -0.2f, 0);
        for (int i = 0; i < carCount; ++i) {
            Car c;
            c.shape = std::make_unique<btCompoundShape>();
            c.shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f, 0) - com), &chassisBox);
            btVector3 inertia;
            c.shape->calculateLocalInertia(CarMass, inertia);
            Vec3 p = CarStart(i);
            btRigidBody::btRigidBodyConstructionInfo ci(CarMass, nullptr, c.shape.get(), inertia);
            ci.m_friction = 0.6f;
            c.body = std::make_unique<btRigidBody>(ci);
            c.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z) + com));
            // Bullet scales velocity by (1 - damping) ^ step, so this value makes each step divide
            // the spin by exactly 1 + 0.05 * Step. For a step of 0.02 s the damping is about
            // 0.0488 and the factor per step 1 / 1.001.
            c.body->setDamping(0.0f, 1.0f - std::pow(1.0f / (1.0f + 0.05f * Step), 1.0f / Step));
            world.addRigidBody(c.body.get());
            c.caster = std::make_unique<NotMe>();
            c.caster->world = &world;
            c.caster->self = c.body.get();
            btRaycastVehicle::btVehicleTuning tuning;
            c.vehicle = std::make_unique<btRaycastVehicle>(tuning, c.body.get(), c.caster.get());
            c.vehicle->setCoordinateSystem(0, 1, 2);
            for (const Vec3& m : WheelMounts) {
                // The last argument, Bullet's front wheel flag, is false for all four. StepOnce
                // steers by index instead.
                btWheelInfo& wi = c.vehicle->addWheel(btVector3(m.x, m.y, m.z) - com, btVector3(0, -1, 0),
                                                      btVector3(-1, 0, 0), WheelRest, WheelRadius, tuning, false);
                Engine::WheelCollider defaults;
                wi.m_suspensionStiffness = defaults.suspensionStiffness;
                wi.m_wheelsDampingCompression = defaults.dampingCompression;
                wi.m_wheelsDampingRelaxation = defaults.dampingRelaxation;
                wi.m_frictionSlip = defaults.frictionSlip;
                wi.m_rollInfluence = defaults.rollInfluence;
                wi.m_maxSuspensionForce = defaults.maxSuspensionForce;
                // Bullet wants this one in centimetres: 0.3 m would become 30.
                wi.m_maxSuspensionTravelCm = defaults.maxSuspensionTravel * 100.0f;
            }
            c.steer = CarSteer(i);
            // Moving a Car moves only its pointers. The body, caster and vehicle stay where they
            // are on the heap, so their links to each other survive the vector growing.
            cars.push_back(std::move(c));
        }
        for (int i = 0; i < characters; ++i) {
            btVector3 inertia;
            capsule.calculateLocalInertia(CharacterMass, inertia);
            btRigidBody::btRigidBodyConstructionInfo ci(CharacterMass, nullptr, &capsule, inertia);
            ci.m_friction = 0.6f;
            auto rb = std::make_unique<btRigidBody>(ci);
            Vec3 p = CharacterStart(i);
            rb->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            // Stops contacts from tipping the capsule over, as FreezeRotation does in our scene.
            rb->setAngularFactor(0.0f);
            rb->setDamping(0.0f, 1.0f - std::pow(1.0f / (1.0f + 0.05f * Step), 1.0f / Step));
            world.addRigidBody(rb.get());
            walkers.push_back(std::move(rb));
            phases.push_back(0.3f * i);
        }
        // The same 50 settling steps as our scene, so both are measured from a comparable state.
        for (int i = 0; i < 50; ++i) StepOnce();
    }
    // The bodies are destroyed before the world, which is declared ahead of them, so they must
    // leave it first or its destructor would reach freed objects.
    ~RawScene() {
        for (auto& w : walkers) world.removeRigidBody(w.get());
        for (auto& c : cars) world.removeRigidBody(c.body.get());
        world.removeCollisionObject(cityObject.get());
    }
    // The controller's defaults, so both sides get the same inputs.
    float fullTorque = 0.0f, maxSteer = 0.0f, downforce = 0.0f;

    void StepOnce() {
        for (Car& c : cars) {
            // The total torque is shared by four wheels and divided by the radius to give a force.
            // A full torque of 1400 would give 0.5 * 1400 / 4 / 0.35 = 500 per wheel.
            const float force = CarAccel * fullTorque / 4.0f / WheelRadius;
            for (int w = 0; w < 4; ++w) {
                c.vehicle->applyEngineForce(force, w);
                c.vehicle->setBrake(0.0f, w);
                // The steer value is a fraction of the largest angle in degrees, converted to
                // radians for Bullet. With a limit of 25 degrees, 0.4 means 10 degrees, about
                // 0.175 rad. The rear wheels stay straight.
                c.vehicle->setSteeringValue(w < 2 ? c.steer * maxSteer * 0.0174533f : 0.0f, w);
            }
            c.body->activate(true);  // a driven car stays awake (our layer does the same)
            const btVector3 v = c.body->getLinearVelocity();
            // Column 1 is the car's own up axis, so the force presses along the car's down
            // direction and grows in step with its speed.
            c.body->applyCentralForce(-c.body->getWorldTransform().getBasis().getColumn(1) * (downforce * v.length()));
            // The vehicle is not registered with the world as an action, so stepSimulation would
            // not update it. Running it first puts the wheel impulses into the velocities that
            // this step then solves.
            c.vehicle->updateVehicle(Step);
        }
        for (size_t i = 0; i < walkers.size(); ++i) {
            phases[i] += Step * 0.5f;
            btVector3 v = walkers[i]->getLinearVelocity();
            walkers[i]->setLinearVelocity(btVector3(std::cos(phases[i]) * 1.5f, v.y(), std::sin(phases[i]) * 1.5f));
            // Setting a velocity does not wake a sleeping body, so the walker is woken explicitly.
            walkers[i]->activate(true);
        }
        // Zero substeps switches Bullet to a variable step: one call simulates exactly Step
        // seconds once, with no accumulator or interpolation.
        world.stepSimulation(Step, 0, Step);
    }
};

const CityMesh& City() {
    // Built on the first call and shared by every benchmark, which ask for it before their timed
    // loops.
    static CityMesh city = MakeCity();
    return city;
}

void BM_OurStep(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    OurScene scene(18 * scale, 28 * scale, City());
    for (auto _ : state) scene.StepOnce();
    // Read after the loop, so the counters describe the last step and cost no measured time.
    const Engine::PhysicsStats stats = scene.world.GetSystem<Engine::PhysicsWorld>()->Stats();
    state.counters["bodies"] = stats.bodies;
    state.counters["vehicles"] = stats.vehicles;
    state.counters["pairs"] = stats.touchingPairs;
}

void BM_RawBulletStep(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    RawScene scene(18 * scale, 28 * scale, City());
    for (auto _ : state) scene.StepOnce();
    // 18 cars and 28 walkers make 46 moving bodies per scale unit, 460 at scale 10. The city is
    // not counted.
    state.counters["bodies"] = 46.0 * scale;
}

// Both in one loop, alternating, so they share the machine's state; reports mean step times and ratio.
void BM_Overhead(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    OurScene ours(18 * scale, 28 * scale, City());
    RawScene raw(18 * scale, 28 * scale, City());
    using Clock = std::chrono::steady_clock;
    double oursNs = 0.0, rawNs = 0.0;
    for (auto _ : state) {
        // The middle reading ends our step and starts the raw one. The benchmark's own time covers
        // both steps and the clock reads, so the comparison is in the counters.
        auto t0 = Clock::now();
        ours.StepOnce();
        auto t1 = Clock::now();
        raw.StepOnce();
        auto t2 = Clock::now();
        oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        rawNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursNs / n * 1e-6;
    state.counters["raw_ms"] = rawNs / n * 1e-6;
    state.counters["ratio"] = rawNs > 0.0 ? oursNs / rawNs : 0.0;
}

// Queries of the kind the game makes every step (ground checks, sight lines, explosion overlaps).
void BM_Raycast100(benchmark::State& state) {
    OurScene scene(18, 28, City());
    auto& physics = *scene.world.GetSystem<Engine::PhysicsWorld>();
    Engine::RaycastHit hit;
    // The world is not stepped here, so every iteration asks the same questions of the same
    // settled street.
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < 100; ++i) {
            // The origins run diagonally from (-100, -100) to (98, 28.7) in x and z. A ray
            // starting 1.5 m up comes down to ground level after about 15.7 m, well inside the 50
            // m limit.
            Vec3 origin(-100.0f + 2.0f * i, 1.5f, -100.0f + 1.3f * i);
            hits += physics.Raycast(origin, Vec3(0.3f, -0.1f, 1.0f), hit, 50.0f) ? 1 : 0;
        }
        // Uses the sum so that the compiler cannot drop the queries as dead work.
        benchmark::DoNotOptimize(hits);
    }
}

void BM_OverlapSphere20(benchmark::State& state) {
    OurScene scene(18, 28, City());
    auto& physics = *scene.world.GetSystem<Engine::PhysicsWorld>();
    std::vector<Engine::Collider*> found;
    for (auto _ : state) {
        size_t n = 0;
        for (int i = 0; i < 20; ++i) {
            // The first 20 starts are one full row, where neighbours in a group stand 2 m apart,
            // so a 4 m sphere reaches several start places. The centres are those starts, not the
            // walkers' current positions.
            physics.OverlapSphere(CharacterStart(i), 4.0f, found);
            n += found.size();
        }
        benchmark::DoNotOptimize(n);
    }
}

}  // namespace

BENCHMARK(BM_Raycast100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapSphere20)->Unit(benchmark::kMicrosecond);
// The argument is the population scale: 1 is 18 cars and 28 walkers, 10 is 180 and 280. The pair
// below must use the same arguments to stay comparable.
BENCHMARK(BM_OurStep)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletStep)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Overhead)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
