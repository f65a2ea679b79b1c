// The car camera: chase distance and height, heading follow, orbit and its spring back, the
// other modes, and riding a carrier.
#include <gtest/gtest.h>

#include "platform/Recorder.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/SplineFollower.h"

namespace sl::test {
namespace {

// Moves its object every frame: speed along its heading, turning at yawRate.
class Mover : public Component {
public:
    float speed = 0.0f;    // m/s
    float yawRate = 0.0f;  // deg/s
    void Update() override {
        const float dt = GetTime().deltaTime;
        Transform& t = GetTransform();
        t.SetRotation(Euler(0, yawRate * dt, 0) * t.GetRotation());
        t.SetPosition(t.GetPosition() + t.Forward() * speed * dt);
    }
};

struct Rig {
    World world;
    GameObject& car = world.CreateObject("Car");
    Mover& mover = car.AddComponent<Mover>();
    GameObject& camObj = world.CreateObject("MainCamera");
    Camera& cam = camObj.AddComponent<Camera>();
    CarCamera& cc = camObj.AddComponent<CarCamera>();
    Rig() {
        car.GetTransform().SetPosition({0, 0.5f, 0});
        cc.SetTarget(&car);
    }
    Vec3 Cam() const { return camObj.GetTransform().GetPosition(); }
    Vec3 CarPos() const { return car.GetTransform().GetPosition(); }
    float Flat(const Vec3& a, const Vec3& b) const {
        return glm::length(Vec2(a.x - b.x, a.z - b.z));
    }
    // Yaw of the view toward the car relative to the car's heading, degrees: 0 from straight
    // behind, positive with the view turned to the right (the camera swung round to the left).
    float AngleFromBehind() const {
        Vec3 fwd = car.GetTransform().Forward();
        Vec3 view = CarPos() - Cam();
        fwd.y = view.y = 0;
        return SignedAngle(fwd, view, kUp);
    }
    void Run(float seconds) { world.RunFor(seconds, kFrame); }
};

TEST(CarCamera, ChasesAtTheChaseDistanceAndHeight) {
    Rig r;
    r.cc.chaseDistance = 7.0f;
    r.cc.chaseHeight = 2.5f;
    r.mover.speed = 30.0f;
    r.world.Step(kFrame);
    // Snapped into place on the first frame.
    EXPECT_NEAR(r.Flat(r.Cam(), r.CarPos()), 7.0f, 1e-3f);
    EXPECT_NEAR(r.Cam().y - r.CarPos().y, 2.5f, 1e-3f);
    r.Run(3.0f);
    EXPECT_NEAR(r.Flat(r.Cam(), r.CarPos()), 7.0f, 1e-3f);
    EXPECT_NEAR(r.Cam().y - r.CarPos().y, 2.5f, 1e-2f);
    EXPECT_NEAR(r.AngleFromBehind(), 0.0f, 0.5f);
    const Vec3 aim = glm::normalize(r.CarPos() + Vec3(0, r.cc.lookAtHeight, 0) - r.Cam());
    EXPECT_GT(glm::dot(r.camObj.GetTransform().Forward(), aim), 0.9999f);
    // A new preset applies at once (the hub blends presets itself).
    r.cc.chaseDistance = 9.0f;
    r.world.Step(kFrame);
    EXPECT_NEAR(r.Flat(r.Cam(), r.CarPos()), 9.0f, 1e-3f);
    // Height eases after a climb rather than jumping.
    r.car.GetTransform().SetPosition(r.CarPos() + Vec3(0, 3, 0));
    r.world.Step(kFrame);
    EXPECT_LT(r.Cam().y - r.CarPos().y, 2.0f);
    r.Run(2.0f);
    EXPECT_NEAR(r.Cam().y - r.CarPos().y, 2.5f, 1e-2f);
}

TEST(CarCamera, SwingsRoundBehindTheCarAfterATurn) {
    Rig r;
    r.mover.speed = 15.0f;
    r.Run(1.0f);
    r.mover.yawRate = 90.0f;
    r.Run(1.0f);  // a quarter turn
    r.mover.yawRate = 0.0f;
    r.world.Step(kFrame);
    EXPECT_GT(std::fabs(r.AngleFromBehind()), 5.0f) << "the yaw lags behind the turn";
    r.Run(3.0f);
    EXPECT_NEAR(r.AngleFromBehind(), 0.0f, 0.5f);
}

TEST(CarCamera, OrbitTurnsTheViewAndSpringsBack) {
    Rig r;
    r.cc.orbitResetDelay = 2.0f;
    r.Run(1.0f);
    r.cc.Orbit(0.5f, 0.0f);  // half a unit: 90 degrees round
    r.world.Step(kFrame);
    EXPECT_NEAR(r.AngleFromBehind(), 90.0f, 0.5f);
    EXPECT_NEAR(r.Flat(r.Cam(), r.CarPos()), r.cc.chaseDistance, 1e-3f)
        << "same distance round the car";
    r.Run(1.5f);
    EXPECT_NEAR(r.AngleFromBehind(), 90.0f, 0.5f) << "held while the finger may come back";
    // Over the car: pitch raises it, within the clamp.
    r.cc.Orbit(0.0f, 10.0f);
    r.world.Step(kFrame);
    EXPECT_NEAR(r.cc.OrbitPitch(), r.cc.maxOrbitPitch, 1e-4f);
    EXPECT_NEAR(r.Cam().y - r.CarPos().y,
                r.cc.chaseHeight + r.cc.chaseDistance * std::sin(r.cc.maxOrbitPitch * kDeg2Rad),
                0.05f);
    r.Run(1.9f);
    EXPECT_GT(r.AngleFromBehind(), 80.0f);
    r.Run(2.0f);  // past the delay: it springs back
    EXPECT_NEAR(r.AngleFromBehind(), 0.0f, 1.0f);
    EXPECT_NEAR(r.Cam().y - r.CarPos().y, r.cc.chaseHeight, 0.05f);
    EXPECT_NEAR(r.cc.orbitX, 0.0f, 1e-3f);

    // Orbit off: drags do not move the view.
    r.cc.orbitInChaseMode = false;
    r.cc.Orbit(0.5f, 0.0f);
    r.world.Step(kFrame);
    EXPECT_NEAR(r.AngleFromBehind(), 0.0f, 1.0f);
    // A drag past half a turn takes the short way back.
    r.cc.orbitInChaseMode = true;
    r.cc.orbitX = 0.0f;
    r.cc.Orbit(1.8f, 0.0f);  // 324 degrees: the same as -36
    r.world.Step(kFrame);
    EXPECT_NEAR(r.AngleFromBehind(), -36.0f, 0.5f);
}

TEST(CarCamera, FieldOfViewWidensWithSpeed) {
    Rig r;
    r.Run(1.0f);
    EXPECT_NEAR(r.cam.fieldOfView, r.cc.minimumFieldOfView, 0.01f);
    r.mover.speed = 200.0f / 3.6f;
    r.Run(4.0f);
    EXPECT_NEAR(r.cam.fieldOfView, r.cc.maximumFieldOfView, 0.05f);
    // The boost effect raises the maximum for a moment.
    r.cc.maximumFieldOfView += 20.0f;
    r.Run(2.0f);
    EXPECT_NEAR(r.cam.fieldOfView, r.cc.maximumFieldOfView, 0.05f);
}

TEST(CarCamera, FixedWatchesFromAStillPointAndCinematicCircles) {
    Rig r;
    r.cc.ChangeCamera(static_cast<int>(CarCameraMode::Fixed));
    r.world.Step(kFrame);
    const Vec3 spot = r.Cam();
    r.mover.speed = 10.0f;
    r.Run(2.0f);
    EXPECT_EQ(r.Cam(), spot) << "a still camera";
    const Vec3 aim = glm::normalize(r.CarPos() - r.Cam());
    EXPECT_GT(glm::dot(r.camObj.GetTransform().Forward(), aim), 0.99f) << "watching the car";
    r.Run(6.0f);  // the car is now far beyond the point: it moves ahead again
    EXPECT_NE(r.Cam(), spot);
    EXPECT_LT(Distance(r.Cam(), r.CarPos()), r.cc.fixedDistance);

    r.mover.speed = 0.0f;
    r.cc.ChangeCamera(static_cast<int>(CarCameraMode::Cinematic));
    r.world.Step(kFrame);
    const float a0 = r.AngleFromBehind();
    r.Run(2.0f);
    EXPECT_NEAR(r.Flat(r.Cam(), r.CarPos()), r.cc.cinematicRadius, 1e-3f);
    EXPECT_NEAR(r.Cam().y - r.CarPos().y, r.cc.cinematicHeight, 1e-3f);
    float moved = r.AngleFromBehind() - a0;
    if (moved < 0) moved += 360.0f;
    EXPECT_NEAR(moved, r.cc.cinematicSpeed * 2.0f, 1.0f);

    // Back to chase: snapped behind the car at once.
    r.cc.ChangeCamera(0);
    r.world.Step(kFrame);
    EXPECT_NEAR(r.AngleFromBehind(), 0.0f, 0.5f);
}

TEST(CarCamera, ModeCycleSkipsModesNotOffered) {
    Rig r;
    r.cc.useWheelCameraMode = false;
    r.cc.useCinematicCameraMode = false;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        r.cc.ChangeCamera();
        seen.push_back(r.cc.cameraMode);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 0, 1}));
}

TEST(CarCamera, RidesACarrierUntilDetachedAndSnapsWhenReEnabled) {
    Rig r;
    GameObject& sphere = r.world.CreateObject("SphereFollow");
    auto& fly = sphere.AddComponent<SplineFollower>();
    fly.points = {{0, 40, -100}, {50, 40, 0}, {0, 40, 100}};
    fly.RebuildSpline();
    fly.Restart();
    fly.Follow();
    r.cc.AttachTo(&sphere);
    r.Run(2.0f);
    EXPECT_LT(Distance(r.Cam(), sphere.GetTransform().GetPosition()), 1e-4f);
    EXPECT_GT(r.Cam().y, 30.0f);

    r.cc.Detach();
    fly.Stop();
    EXPECT_EQ(r.camObj.GetParent(), nullptr);
    r.Run(3.0f);
    EXPECT_NEAR(r.Flat(r.Cam(), r.CarPos()), r.cc.chaseDistance, 1e-3f);

    // Re-initialising (disable, enable) puts it straight behind a car that jumped elsewhere.
    r.cc.SetEnabled(false);
    r.car.GetTransform().SetPositionAndRotation({500, 0.5f, 500}, Euler(0, 200, 0));
    r.cc.SetEnabled(true);
    r.world.Step(kFrame);
    EXPECT_NEAR(r.AngleFromBehind(), 0.0f, 0.01f);
    EXPECT_NEAR(r.Cam().y - r.CarPos().y, r.cc.chaseHeight, 1e-3f);
}

}  // namespace
}  // namespace sl::test
