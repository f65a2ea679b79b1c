// The garage set outside the city walls, its two set cameras and its sign, and the first-run
// fly-over over the city. The set, the cameras and the sign's parent are placed in the garage's
// own frame (data: offsets from the garage origin, the open front along its forward axis).
//
// GarageSpawn and the two cameras are not children of the set: the hub shows the menu camera
// before it shows the set, and a child of a hidden object is never live.
#include "content/city/CityBuild.h"
#include "platform/media/Animation.h"
#include "platform/media/Light.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text3D.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/SplineFollower.h"
#include "platform/vehicles/TrackWaypoints.h"

namespace sl::content::city_detail {

namespace {

struct GarageFrame {
    Vec3 origin;
    Quat rotation;
    Vec3 At(const Vec3& local) const { return origin + rotation * local; }
};

GameObject& SetCamera(CityBuild& b, const char* name, const GarageFrame& f,
                      const CameraPlacement& p) {
    GameObject& o = b.Object(name, nullptr, f.At(p.offset));
    o.GetTransform().LookAt(f.At(p.lookAt));
    auto& cam = o.AddComponent<Camera>();
    cam.fieldOfView = p.fieldOfView;
    cam.depth = b.data.garage.cameraDepth;
    o.SetActive(false);
    return o;
}

void BuildSet(CityBuild& b, const GarageFrame& f) {
    const GarageData& g = b.data.garage;
    GameObject& set = b.Object("Garage", nullptr, f.origin, f.rotation);
    const auto floorMat = b.MaterialFor("GarageFloor", g.floorColor);
    const auto wallMat = b.MaterialFor("GarageWall", g.wallColor);
    const float t = g.wallThickness;
    const Vec3 s = g.size;
    auto part = [&](const char* name, const Vec3& local, const Vec3& size,
                    const std::shared_ptr<Material>& mat, bool solid) -> GameObject& {
        GameObject& o = b.Object(name, &set, f.At(local), f.rotation);
        o.AddComponent<MeshRenderer>(Shape::Box, size, mat);
        if (solid) {
            o.AddComponent<BoxCollider>(size);
            o.SetLayer(b.data.layers.city);
            o.SetTag("City");
        }
        return o;
    };
    part("Floor", {0, 0.05f - t * 0.5f, 0}, {s.x, t, s.z}, floorMat, true);
    part("BackWall", {0, s.y * 0.5f, -s.z * 0.5f}, {s.x, s.y, t}, wallMat, true);
    part("LeftWall", {-s.x * 0.5f, s.y * 0.5f, 0}, {t, s.y, s.z}, wallMat, true);
    part("RightWall", {s.x * 0.5f, s.y * 0.5f, 0}, {t, s.y, s.z}, wallMat, true);
    part("Roof", {0, s.y + t * 0.5f, 0}, {s.x, t, s.z}, wallMat, false);
    GameObject& table = b.Object("Turntable", &set, f.At({0, 0.08f, 0}), f.rotation);
    table.AddComponent<MeshRenderer>(Shape::Cylinder,
                                     Vec3(g.turntableRadius * 2, 0.06f, g.turntableRadius * 2),
                                     b.MaterialFor("Turntable", g.turntableColor));
    for (float side : {-1.0f, 1.0f}) {
        GameObject& lamp =
            b.Object("Lamp", &set, f.At({side * s.x * 0.3f, s.y - 0.5f, 0}), f.rotation);
        auto& light = lamp.AddComponent<Light>();
        light.range = s.z;
    }

    // The sign: the animation on the parent moves the text under it.
    GameObject& anim = b.Object("GarageAnim", &set, f.At(g.signOffset), f.rotation);
    auto& clip = anim.AddComponent<Animation>();
    clip.AddClip("TextAnim", g.signAnimLength);
    clip.playAutomatically = false;
    GameObject& text = b.Object("GarageText", &anim, f.At(g.signOffset), f.rotation);
    auto& label = text.AddComponent<Text3D>();
    label.SetPlainText(g.signText);
    label.color = g.signColor;
    label.characterSize = g.signSize;

    set.SetActive(false);
    b.layout.Garage = &set;
    b.layout.GarageAnim = &clip;
    b.layout.GarageText = &label;
}

// A fly-over point in junction units (fractions allowed) at its height over the road.
Vec3 FlyPoint(CityBuild& b, const FlyOverData::Point& p) {
    const CityGrid& g = b.grid;
    const float pitch = g.Pitch();
    return {g.LineX(0) + p.i * pitch, b.RoadTop() + p.height, g.LineZ(0) + p.j * pitch};
}

}  // namespace

void BuildGarage(CityBuild& b) {
    const GarageData& g = b.data.garage;
    const GarageFrame f{g.position + Vec3(0, b.data.grid.origin.y, 0), Euler(0, g.yaw, 0)};
    BuildSet(b, f);
    b.layout.GarageSpawn = &b.Object("GarageSpawn", nullptr, f.At(g.spawnOffset),
                                     f.rotation * Euler(0, g.spawnYaw, 0));
    b.layout.GarageCamera = &SetCamera(b, "GarageCamera", f, g.garageCamera);
    b.layout.MenuCamera = &SetCamera(b, "MenuCamera", f, g.menuCamera);
}

void BuildFlyOver(CityBuild& b) {
    const FlyOverData& fo = b.data.flyOver;
    GameObject& path = b.Group("FlyOverPath");
    auto& points = path.AddComponent<TrackWaypoints>();
    points.loop = fo.loop;
    std::vector<Vec3> at;
    for (size_t k = 0; k < fo.points.size(); ++k) {
        at.push_back(FlyPoint(b, fo.points[k]));
        points.AddWaypoint(&b.Object("FlyPoint" + std::to_string(k), &path, at.back()));
    }
    // At the first point, facing the second: where the fly-over starts.
    GameObject& carrier = b.Object("SphereFollow", nullptr, at[0], LookRotation(at[1] - at[0]));
    auto& follower = carrier.AddComponent<SplineFollower>();
    follower.path = &path;
    follower.wrapMode = fo.loop ? SplineWrap::Loop : SplineWrap::Clamp;
    follower.followSpeed = fo.speed;
    GameObject& mount = b.Object("FlyOverCameraMount", &carrier, at[0],
                                 carrier.GetTransform().GetRotation() * Euler(fo.pitch, 0, 0));
    b.layout.FlyOverPath = &path;
    b.layout.SphereFollow = &follower;
    b.layout.FlyOverCameraMount = &mount;
}

}  // namespace sl::content::city_detail
