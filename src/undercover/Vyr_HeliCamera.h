#pragma once
// The chase camera behind the player's helicopter. Third person (mode 0) is the one mode that
// moves it: it swings behind the helicopter at a rate that grows with the forward speed (and
// turns to face it when it flies backwards faster than 10 km/h), eases its height, widens its
// field of view with speed and rolls a little in sideways flight. The camera itself sits on a
// pivot below this object whose impact offsets ease in and die away.
//
// The other modes of the cycle (hood, wheel, fixed, cinematic, top, orbit) are offered only
// where the scene gives them a camera object; choosing one stops the following.

#include <array>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sl {

class Camera;
class RigidBody;

class Vyr_HeliCamera : public Component {
public:
    // ---- Scene references and values -----------------------------------------------------
    Ref<Camera> cam;  // the rendering camera, on a child of pivot
    ObjectRef pivot;
    bool isOpenWorld = true;  // off: the helicopter is the object tagged "Player"
    int cameraMode = 0;
    float TPSDistance = 6.0f;
    float TPSHeight = 1.5f;
    float TPSHeightDamping = 5.0f;
    float TPSRotationDamping = 3.0f;  // recomputed every frame
    float targetFieldOfView = 60.0f;
    float TPSMinimumFOV = 50.0f;
    float TPSMaximumFOV = 60.0f;
    float maximumTilt = 15.0f;
    bool useHoodCameraMode = true;
    bool useWheelCameraMode = true;
    bool useFixedCameraMode = true;
    bool useCinematicCameraMode = false;
    bool useTopCameraMode = false;
    bool useOrbitCameraMode = false;
    // The cameras of modes 1..6 (hood .. orbit), where the scene has them.
    std::array<ObjectRef, 6> modeCameras{};

    // ---- State ----------------------------------------------------------------------------
    Ref<RigidBody> playerRigid;
    float tiltAngle = 0.0f;
    float speed = 0.0f;  // km/h, forward
    Vec3 collisionPos{0, 0, 0};
    Quat collisionRot = Identity();
    float index = 0.0f;
    int cameraSwitchCount = 0;

    // ---- Operations -------------------------------------------------------------------------
    GameObject* playerHeli() const { return playerHeli_.Get(); }
    void SetplayerHeli(GameObject* heli);
    void GetplayerHeli();
    void ChangeCamera(int mode);
    void ChangeCamera();
    void ResetCamera();
    void TPS();

    void Start() override { GetplayerHeli(); }
    void Update() override;
    void LateUpdate() override;

private:
    ObjectRef playerHeli_;
};

}  // namespace sl
