#pragma once
// The player's helicopter as a scene places it: the flying body (primitives under the parts
// "Body", "Rotor", "TailRotor", "LightRed", "LightBlue"), its camera "HeliCamera" and its HUD
// "HeliControlsUI" (stick, power up and down, height and power readouts). Its values come
// from data/helicopter.json, read with ranges; a bad value takes its default with one line.

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace sl {
class GameObject;
class HeliPilot;
class HelicopterController;
class Vyr_HeliCamera;
class World;
}  // namespace sl

namespace sl::content {

struct HeliSettings {
    float mass = 1200.0f;
    float drag = 0.5f;
    float angularDrag = 0.5f;
    int layer = 9;
    float TurnForce = 3.0f;
    float ForwardForce = 10.0f;
    float ForwardTiltForce = 20.0f;
    float TurnTiltForce = 30.0f;
    float HeightLimit = 100.0f;
    float MinHeightLimit = 10.0f;
    float turnTiltForcePercent = 1.5f;
    float startEngineForce = 15.0f;
    float TPSDistance = 16.0f;
    float TPSHeight = 4.5f;
    float TPSHeightDamping = 5.0f;
    float TPSMinimumFOV = 50.0f;
    float TPSMaximumFOV = 60.0f;
    float maximumTilt = 15.0f;
    int cameraDepth = 5;
    float lightsTime = 20.0f;
    Color body{0.11f, 0.25f, 0.55f, 1};
    Color stripe{0.95f, 0.95f, 0.95f, 1};
    Color glass{0.62f, 0.83f, 0.94f, 1};
    Color rotor{0.16f, 0.16f, 0.18f, 1};
    Color skids{0.23f, 0.23f, 0.25f, 1};
    Color red{1.0f, 0.16f, 0.16f, 1};
    Color blue{0.16f, 0.42f, 1.0f, 1};
    float cruiseSpeed = 22.0f;
    float cornerSpeed = 4.0f;
    float arriveRadius = 6.0f;
    float brakeRate = 2.5f;
};

// data/helicopter.json, or the defaults above where it is missing or wrong.
HeliSettings LoadHeliSettings(World& world);

struct HeliObjects {
    ObjectRef PlayerHeli;
    Ref<HelicopterController> controller;
    Ref<HeliPilot> pilot;  // idle until a script claims the helicopter
    ObjectRef HeliCamera;
    Ref<Vyr_HeliCamera> camera;
    ObjectRef HeliControlsUI;
};

// The helicopter over (x, z) of `at` facing `yaw` degrees (it lifts itself to its start height
// when it starts), its camera, and its controls under canvas when there is one.
HeliObjects AddPlayerHelicopter(World& world, GameObject* canvas, const Vec3& at, float yaw,
                                const HeliSettings& s);

}  // namespace sl::content
