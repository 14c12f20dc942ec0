#include "drive/Car.h"

#include "drive/DriverInput.h"
#include "engine/assets/Assets.h"
#include "engine/loop/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletAccess.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/core/Scene.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <glm/gtc/quaternion.hpp>

namespace drive {
namespace {

// The order is a rule the rest relies on: indices 0 and 1 are the front axle, and even indices are
// on the -x side.
constexpr const char* wheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
constexpr float gravity = 9.81f;
// How hard a car above its top speed (after the top speed was lowered) is
// reined in, m/s^2: firm, not a wall.
constexpr float overSpeedDecel = 8.0f;
// Below this speed (m/s) throttle either way drives rather than brakes.
constexpr float creep = 0.5f;
// Rolling resistance when nobody touches the pedals, as a share of weight.
constexpr float rolling = 0.015f;

btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }

// Moves value towards target by at most step and never past it: from 0.10 towards 0.50 with step
// 0.05 gives 0.15.
float approach(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// Wheel rays see solid things only (no triggers) and never the car itself.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btCollisionWorld& world, const btCollisionObject& self) : world_(world), self_(self) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Closest : btCollisionWorld::ClosestRayResultCallback {
            Closest(const btVector3& f, const btVector3& t, const btCollisionObject& self)
                : ClosestRayResultCallback(f, t), self(self) {}
            // Bullet keeps the collision object in the proxy's m_clientObject, so comparing
            // addresses is enough to leave the chassis out.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return proxy->m_clientObject != &self && ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject& self;
        } hit(from, to, self_);
        hit.m_collisionFilterGroup = engine::bullet::solidRayGroup();
        hit.m_collisionFilterMask = engine::bullet::solidRayMask();
        world_.rayTest(from, to, hit);
        // A null return tells Bullet that the wheel is in the air; a non-null one marks it as
        // touching the ground.
        if (!hit.hasHit() || !hit.m_collisionObject->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = hit.m_hitPointWorld;
        result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
        // The share of the ray's length, 0 to 1, from which Bullet works out the spring length.
        result.m_distFraction = hit.m_closestHitFraction;
        return const_cast<btCollisionObject*>(hit.m_collisionObject);
    }

private:
    btCollisionWorld& world_;
    const btCollisionObject& self_;
};

} // namespace

struct Car::Impl {
    class Vehicle;

    explicit Impl(CarTuning t) : tuning(std::move(t)), topSpeed(tuning.topSpeed) {}

    CarTuning tuning;
    float topSpeed;
    DriveControls controls;
    std::optional<DriveControls> override_;
    float steerAngle = 0; // radians, front wheels
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::SceneObject> wheels[4];
    // The drawn body's sway on its springs: pitch and roll (radians) and
    // how fast they change, driven by what the chassis feels.
    engine::Ref<engine::SceneObject> pose;
    glm::vec2 sway{0.0f}, swayRate{0.0f};
    btVector3 poseVelocity{0, 0, 0};
    bool poseStarted = false;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool acting = false;
    btVector3 stepVelocity{0, 0, 0}; // at the end of the last step
    // m/s of change over each of the last few steps: Bullet may meet a
    // contact a step before the shapes touch, as the events count it.
    float jolts[3] = {0, 0, 0};
    int nextJolt = 0;

    void noteStep(const btVector3& v) {
        jolts[nextJolt] = (v - stepVelocity).length();
        nextJolt = (nextJolt + 1) % 3;
        stepVelocity = v;
    }
    void restJolts(const btVector3& v) {
        stepVelocity = v;
        for (float& j : jolts) j = 0;
    }

    bool driven(int wheel) const {
        switch (tuning.drive) {
        case CarTuning::Drive::Front: return wheel < 2;
        case CarTuning::Drive::Rear: return wheel >= 2;
        case CarTuning::Drive::All: return true;
        }
        return true;
    }
    int drivenCount() const { return tuning.drive == CarTuning::Drive::All ? 4 : 2; }

    // Where the spring of wheel i is fixed to the body, in the car's own space. With track 1.6 and
    // wheelBase 2.6, wheel 1 is at x 0.8, z 1.3 and wheel 2 at x -0.8, z -1.3.
    glm::vec3 connection(int i) const {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * tuning.track * 0.5f;
        const float z = (i < 2 ? 1.0f : -1.0f) * tuning.wheelBase * 0.5f;
        return {x, tuning.wheelHeight, z};
    }

    float forwardSpeed() const { // m/s
        if (!chassis || !rigidbody.alive() || rigidbody->isKinematic()) return 0.0f;
        // Column 2 is the body's own z axis in world space, so the result is negative when
        // reversing.
        const btVector3 nose = chassis->getWorldTransform().getBasis().getColumn(2);
        return chassis->getLinearVelocity().dot(nose);
    }

    // Runs inside every physics step, before the wheels act.
    void steer(btRaycastVehicle& v, btScalar dt) {
        const float speed = std::abs(forwardSpeed()) * 3.6f;
        // The floor of 1 avoids dividing by zero when the top speed is 0.
        const float share = std::clamp(speed / std::max(topSpeed, 1.0f), 0.0f, 1.0f);
        // The steering limit shrinks in a straight line with speed. With maxSteerAngle 30 and
        // highSpeedSteer 0.4, half the top speed gives 30 * (1 - 0.6 * 0.5) = 21 degrees.
        const float limit = glm::radians(tuning.maxSteerAngle) * (1.0f + (tuning.highSpeedSteer - 1.0f) * share);
        steerAngle = approach(steerAngle, controls.steering * limit, glm::radians(tuning.steerSpeed) * dt);
        v.setSteeringValue(steerAngle, 0);
        v.setSteeringValue(steerAngle, 1);

        const float forward = forwardSpeed();
        const float top = topSpeed / 3.6f;
        float engineForce = 0;
        float brake = controls.brake * tuning.brakeForce;
        const float t = std::clamp(controls.throttle, -1.0f, 1.0f);
        if (t != 0) {
            // Throttle against the motion brakes first: -1 at 10 m/s brings full brake force, and
            // once the car is down to 0.5 m/s the same throttle drives it backwards.
            const bool against = (t > 0 && forward < -creep) || (t < 0 && forward > creep);
            // The larger of the two is taken, so the throttle never weakens a harder press on the
            // brake.
            if (against) brake = std::max(brake, std::abs(t) * tuning.brakeForce);
            else if (std::abs(forward) < top) engineForce = t * tuning.engineForce;
        } else if (brake == 0) {
            // For a mass of 1200 this is 0.015 * 1200 * 9.81, about 177 N, so a coasting car slows
            // down.
            brake = rolling * tuning.mass * gravity;
        }
        for (int i = 0; i < 4; ++i) {
            // Any brake cuts the engine on all wheels. Otherwise the driven wheels share the
            // force: 6000 N gives 3000 each with one driven axle and 1500 each with two. The brake
            // is split over four wheels whatever the drive.
            const float force = driven(i) && brake == 0 ? engineForce / static_cast<float>(drivenCount()) : 0.0f;
            v.applyEngineForce(force, i);
            // Bullet takes the brake as an impulse per step.
            v.setBrake(force != 0 ? 0.0f : brake * 0.25f * dt, i);
        }
    }

    // Runs after the wheels acted: holds the car at its top speed.
    void limit(btScalar dt) {
        const btVector3 nose = chassis->getWorldTransform().getBasis().getColumn(2);
        const btVector3 v = chassis->getLinearVelocity();
        const float forward = v.dot(nose);
        const float top = topSpeed / 3.6f;
        if (std::abs(forward) <= top) return;
        // With a top of 10 m/s, a speed of 12 and a step of 0.02 s, 12 - 0.16 = 11.84 is allowed.
        // An excess smaller than one step's share goes straight to the top speed.
        const float allowed = std::max(top, std::abs(forward) - overSpeedDecel * dt);
        // Only the part along the nose changes, so sliding and falling go on; copysign keeps a
        // reversing car reversing.
        chassis->setLinearVelocity(v + nose * (std::copysign(allowed, forward) - forward));
    }
};

class Car::Impl::Vehicle : public btRaycastVehicle {
public:
    Vehicle(const btVehicleTuning& t, btRigidBody* chassis, btVehicleRaycaster* rays, Car::Impl& car)
        : btRaycastVehicle(t, chassis, rays), car_(car) {}

    void updateAction(btCollisionWorld* world, btScalar dt) override {
        // A frozen (kinematic) or departed chassis has no mass for the wheels to push.
        if (!car_.rigidbody.alive() || car_.rigidbody->isKinematic() || !car_.rigidbody->inWorld()) {
            car_.restJolts(btVector3(0, 0, 0));
            return;
        }
        car_.steer(*this, dt);
        btRaycastVehicle::updateAction(world, dt);
        bumpStops(dt);
        car_.limit(dt);
        car_.noteStep(getRigidBody()->getLinearVelocity());
    }

    // Where a wheel's ray meets the road closer than its spring can
    // compress (a kerb stone, a step), the wheel is solid: the body is lifted
    // at that wheel until the spring is back within its travel, so the wheel
    // stays on top of the step instead of sinking into it.
    void bumpStops(btScalar dt) {
        btRigidBody* body = getRigidBody();
        for (int i = 0; i < getNumWheels(); ++i) {
            const btWheelInfo& w = getWheelInfo(i);
            // With a rest length of 0.3 and travel of 0.2 the spring cannot go below 0.1; a ray
            // that finds 0.04 leaves an excess of 0.06.
            const btScalar excess = minLength(w) - rawLength(w);
            if (!w.m_raycastInfo.m_isInContact || excess <= 0) continue;
            const btVector3 up = -w.m_raycastInfo.m_wheelDirectionWS;
            const btVector3 at = w.m_raycastInfo.m_contactPointWS - body->getCenterOfMassPosition();
            const btScalar rising = body->getVelocityInLocalPoint(at).dot(up);
            // Half the excess is to be closed per step, at no more than 3 m/s: 0.06 at 1/60 s
            // gives 1.8 m/s, while 0.2 would give 6 and is capped.
            const btScalar wanted = std::min<btScalar>(excess * 0.5f / dt, 3.0f);
            // A point already rising fast enough gets nothing, so the impulse only ever pushes up.
            if (rising >= wanted) continue;
            // The impulse that gives that point the wanted upward speed.
            const btVector3 arm = at.cross(up);
            // How easily the body gives way at that point: its inverse mass plus the share from
            // turning, which grows the further the push passes from the centre of mass.
            const btScalar inverseMass = body->getInvMass() + up.dot((body->getInvInertiaTensorWorld() * arm).cross(at));
            // Changes the velocity at once, so the next wheel in the loop already counts this
            // lift.
            body->applyImpulse(up * ((wanted - rising) / inverseMass), at);
        }
    }

    static btScalar minLength(const btWheelInfo& w) {
        return w.getSuspensionRestLength() - w.m_maxSuspensionTravelCm * btScalar(0.01);
    }
    // The spring length the ray found, before Bullet clamps it to the travel.
    static btScalar rawLength(const btWheelInfo& w) {
        // Distance from the spring's mount to the contact, measured along the spring, less the
        // wheel radius. It is negative when the contact is nearer to the mount than one radius.
        const btVector3 up = -w.m_raycastInfo.m_wheelDirectionWS;
        return (w.m_raycastInfo.m_hardPointWS - w.m_raycastInfo.m_contactPointWS).dot(up) - w.m_wheelsRadius;
    }

private:
    Car::Impl& car_;
};

Car::Car(CarTuning tuning) : impl_(std::make_unique<Impl>(std::move(tuning))) { answerAs("Car"); }

Car::~Car() {
    // The physics world holds a raw pointer to the action, so it must be taken out before impl_ is
    // destroyed. Without a running engine there is no world to reach.
    if (impl_->acting && engine::Engine::running())
        engine::bullet::dynamicsWorld(engine::Engine::current().physics()).removeAction(impl_->vehicle.get());
}

const CarTuning& Car::tuning() const { return impl_->tuning; }
float Car::topSpeed() const { return impl_->topSpeed; }
void Car::setTopSpeed(float kmh) { impl_->topSpeed = std::max(0.0f, kmh); }
float Car::steeringInput() const { return impl_->controls.steering; }
float Car::speedKmh() const { return impl_->forwardSpeed() * 3.6f; }
float Car::impactKmh() const {
    return *std::max_element(std::begin(impl_->jolts), std::end(impl_->jolts)) * 3.6f;
}
DriveControls Car::controls() const { return impl_->controls; }
float Car::wheelSteerDegrees() const { return glm::degrees(impl_->steerAngle); }
void Car::overrideControls(std::optional<DriveControls> controls) { impl_->override_ = controls; }
engine::SceneObject* Car::wheel(int index) const {
    return index >= 0 && index < 4 ? impl_->wheels[index].tryGet() : nullptr;
}
engine::Rigidbody* Car::body() const { return impl_->rigidbody.tryGet(); }

void Car::awake() {
    Impl& m = *impl_;
    engine::SceneObject& car = object();
    auto* rb = car.get<engine::Rigidbody>();
    if (!rb) rb = &car.add<engine::Rigidbody>(m.tuning.mass);
    rb->setMass(m.tuning.mass);
    m.rigidbody = rb;

    bool solid = false;
    std::vector<engine::SceneObject*> stack{&car};
    while (!stack.empty() && !solid) {
        engine::SceneObject* o = stack.back();
        stack.pop_back();
        for (auto* c : o->getAll<engine::Collider>()) solid = solid || !c->isTrigger();
        for (auto* child : o->children()) stack.push_back(child);
    }
    if (!solid) car.add<engine::BoxCollider>(m.tuning.chassisSize, m.tuning.chassisCentre);

    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* w = car.find(wheelNames[i]);
        if (!w) {
            w = &car.scene().create(wheelNames[i], &car);
            auto& mesh = w->add<engine::MeshRenderer>(engine::MeshKind::Wheel,
                                                      engine::Assets::material("Tyre", engine::Color{0.12f, 0.12f, 0.13f, 1}));
            mesh.size = {m.tuning.wheelWidth, m.tuning.wheelRadius * 2, m.tuning.wheelRadius * 2};
            w->transform().localPosition = m.connection(i) - glm::vec3(0, m.tuning.suspension.restLength, 0);
        }
        m.wheels[i] = w;
    }
    if (engine::SceneObject* p = car.find("BodyPose"); p && p->parent() == &car) m.pose = p;
}

void Car::start() { syncVehicle(); }

void Car::update() {
    platform::VehicleController::applySchemeFlags();
    const auto scheme = platform::VehicleController::scheme();
    // Runs under an override as well; only the values read from it are replaced.
    DriverInput::tick(scheme);
    Impl& m = *impl_;
    m.controls = m.override_ ? *m.override_ : DriverInput::read(scheme);
    // Clamped after the choice, so an override is held to the same ranges as the driver's input.
    m.controls.throttle = std::clamp(m.controls.throttle, -1.0f, 1.0f);
    m.controls.brake = std::clamp(m.controls.brake, 0.0f, 1.0f);
    m.controls.steering = std::clamp(m.controls.steering, -1.0f, 1.0f);
    syncVehicle(); // the body may have entered the world since
}

void Car::lateUpdate() {
    Impl& m = *impl_;
    if (!m.vehicle) return;
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* w = m.wheels[i].tryGet();
        if (!w || w->parent() != &object()) continue;
        const btWheelInfo& info = m.vehicle->getWheelInfo(i);
        // Drawn where it meets the road, also on a step its spring cannot take.
        float length = info.m_raycastInfo.m_suspensionLength;
        if (info.m_raycastInfo.m_isInContact) length = std::max(0.0f, std::min(length, Impl::Vehicle::rawLength(info)));
        w->transform().localPosition = m.connection(i) - glm::vec3(0, length, 0);
        w->transform().localRotation = glm::angleAxis(info.m_steering, glm::vec3(0, 1, 0)) *
                                       glm::angleAxis(info.m_rotation, glm::vec3(1, 0, 0));
    }
    poseBody(static_cast<float>(engine::Time::deltaTime()));
}

glm::vec2 Car::bodyPoseDegrees() const { return glm::degrees(impl_->sway); }

// The body sways as on its springs: the nose dips under braking and lifts
// under power, the body leans out of a turn, each as a damped spring (about
// 1.6 Hz, a little overshoot as the car stops) towards a lean that grows
// with the pull the chassis feels and with how unevenly the four springs
// are pressed. It is only drawn: the chassis and its colliders keep still.
void Car::poseBody(float dt) {
    Impl& m = *impl_;
    engine::SceneObject* pose = m.pose.tryGet();
    if (!pose || !m.chassis || dt <= 0) return;
    const btVector3 v = m.chassis->getLinearVelocity();
    const btMatrix3x3& basis = m.chassis->getWorldTransform().getBasis();
    glm::vec2 target(0.0f);
    if (m.poseStarted && m.acting) {
        const btVector3 a = (v - m.poseVelocity) / dt;
        const float along = a.dot(basis.getColumn(2)), across = a.dot(basis.getColumn(0));
        target = {-along * glm::radians(0.45f), across * glm::radians(0.4f)};
        // The springs themselves: front against rear, left against right.
        float press[4];
        for (int i = 0; i < 4; ++i) {
            const btWheelInfo& w = m.vehicle->getWheelInfo(i);
            press[i] = w.m_raycastInfo.m_isInContact ? w.getSuspensionRestLength() - w.m_raycastInfo.m_suspensionLength : 0.0f;
        }
        target.x += 2.0f * std::atan2((press[0] + press[1]) - (press[2] + press[3]), 2.0f * m.tuning.wheelBase);
        target.y += 2.0f * std::atan2((press[0] + press[2]) - (press[1] + press[3]), 2.0f * m.tuning.track);
        const float most = glm::radians(4.5f);
        target = glm::clamp(target, glm::vec2(-most), glm::vec2(most));
    }
    m.poseVelocity = v;
    m.poseStarted = true;
    const float omega = 2.0f * 3.14159265f * 1.6f, damping = 0.55f;
    // Small steps keep the spring steady on a long frame.
    for (float left = std::min(dt, 0.1f); left > 1e-6f;) {
        const float h = std::min(left, 1.0f / 120.0f);
        const glm::vec2 accel = omega * omega * (target - m.sway) - 2.0f * damping * omega * m.swayRate;
        m.swayRate += accel * h;
        m.sway += m.swayRate * h;
        left -= h;
    }
    pose->transform().localRotation =
        glm::angleAxis(m.sway.x, glm::vec3(1, 0, 0)) * glm::angleAxis(m.sway.y, glm::vec3(0, 0, 1));
}

void Car::syncVehicle() {
    Impl& m = *impl_;
    if (!engine::Engine::running() || !started()) return;
    auto& world = engine::bullet::dynamicsWorld(engine::Engine::current().physics());
    engine::Rigidbody* rb = m.rigidbody.tryGet();
    const bool want = isActiveAndEnabled() && rb && rb->inWorld();
    if (want && !m.vehicle) {
        m.chassis = engine::bullet::rigidBody(*rb);
        engine::bullet::keepAwake(*rb);
        m.raycaster = std::make_unique<WheelRaycaster>(world, *m.chassis);
        btRaycastVehicle::btVehicleTuning t;
        const CarTuning::Suspension& s = m.tuning.suspension;
        t.m_suspensionStiffness = s.stiffness;
        t.m_suspensionDamping = s.dampingRelaxation;
        t.m_suspensionCompression = s.dampingCompression;
        t.m_frictionSlip = s.friction;
        t.m_maxSuspensionTravelCm = s.travel * 100.0f;
        // Each spring may carry twice the whole car: enough for bumps, never clipping at rest.
        t.m_maxSuspensionForce = m.tuning.mass * gravity * 2.0f;
        m.vehicle = std::make_unique<Impl::Vehicle>(t, m.chassis, m.raycaster.get(), m);
        m.vehicle->setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < 4; ++i) {
            btWheelInfo& w = m.vehicle->addWheel(toBt(m.connection(i)), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                 s.restLength, m.tuning.wheelRadius, t, i < 2);
            w.m_rollInfluence = s.rollInfluence;
        }
    }
    if (want && !m.acting) {
        m.vehicle->resetSuspension();
        m.restJolts(m.chassis->getLinearVelocity());
        world.addAction(m.vehicle.get());
        m.acting = true;
    } else if (!want && m.acting) {
        world.removeAction(m.vehicle.get());
        m.acting = false;
    }
}

// Both hooks are needed, because isActiveAndEnabled() depends on the component's switch and on its
// object's.
void Car::onEnabledChanged() { syncVehicle(); }
void Car::onActiveChanged() { syncVehicle(); }

} // namespace drive
