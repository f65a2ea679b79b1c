// Models on screen: a model that cannot be read leaves its object's shape standing in (and the
// log says which file and why), a car's brake lights follow its brake, and the police lamps
// glow while their light is on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "frontend/GlRenderer.h"
#include "frontend/Offscreen.h"
#include "frontend/Picture.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"

namespace sl::frontend {
namespace model_render_test {

constexpr int kW = Offscreen::kWidth, kH = Offscreen::kHeight;

// Pixels of a strong red: a lit brake light, little else in these scenes.
int BrightRed(const Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* c = p.At(x, y);
            if (c[0] > 200 && c[1] < 90 && c[2] < 90) ++n;
        }
    return n;
}

TEST(ModelRender, AModelThatCannotBeReadLeavesItsShapeStandingIn) {
    World w;
    w.CreateObject("Camera").AddComponent<Camera>();
    auto green = std::make_shared<Material>("Green");
    green->SetColor("_Color", {0.1f, 0.9f, 0.1f, 1});
    auto& lost = w.CreateObject("Lost");
    lost.GetTransform().SetPosition({-4, 0, 15});
    lost.AddComponent<MeshRenderer>(Shape::Box, Vec3(3, 3, 3), green).model = "no_such_model";
    // A real model on the right, in its paint: drawn from the model, not as its box.
    auto& marker = w.CreateObject("Marker");
    marker.GetTransform().SetPosition({5, -2, 15});
    auto& m = marker.AddComponent<MeshRenderer>(Shape::Box, Vec3(3, 3, 3), green);
    m.model = "marker_pickup";
    Offscreen screen(w);
    OPEN_OR_SKIP(screen);
    const Picture p = screen.Draw();

    EXPECT_GT(CountNear(p, 0, 0, kW / 2, kH, {0.1f, 0.9f, 0.1f, 1}, 90), 2000) << "the stand-in box shows";
    EXPECT_EQ(w.GetLog().Count("no_such_model.gltf: missing"), 1u);
    EXPECT_EQ(screen.Window().LastRenderStats().models, 1);
    // The marker's arrow is narrower than a 3 m box: its top row of green is short.
    int widest = 0;
    for (int y = 0; y < kH; ++y) {
        int row = 0;
        for (int x = kW / 2; x < kW; ++x) {
            const unsigned char* c = p.At(x, y);
            if (c[1] > 120 && c[0] < 120) ++row;
        }
        widest = std::max(widest, row);
    }
    EXPECT_GT(widest, 20) << "the marker is drawn";
}

TEST(ModelRender, BrakeLightsFollowTheBrakeAndPoliceLampsTheirLight) {
    World w;
    auto& cam = w.CreateObject("Camera");
    cam.AddComponent<Camera>();
    cam.GetTransform().SetPosition({0, 1.4f, 0});
    // A car seen from behind, seven metres ahead, in the police body.
    GameObject* car = SpawnCar(w, "Rook", {0, 0, 7}, Identity());
    ASSERT_TRUE(car);
    if (GameObject* body = car->FindChild("Body")) body->GetComponent<MeshRenderer>()->model = "car_police";
    auto lampMat = std::make_shared<Material>("Red lamp");
    lampMat->SetColor("_Color", {1.0f, 0.12f, 0.1f, 1});
    auto& lamp = w.CreateObject("RedLight", car);
    lamp.GetTransform().SetLocalPosition({-0.32f, 1.5f, -0.25f});
    auto& lampMesh = lamp.AddComponent<MeshRenderer>(Shape::Box, Vec3(0.55f, 0.16f, 0.32f), lampMat);
    lampMesh.model = "car_police";
    lampMesh.node = "LightBar.Red";
    lampMesh.tint = {0.22f, 0.22f, 0.22f, 1};  // off, as the light effect dims it

    Offscreen screen(w);
    OPEN_OR_SKIP(screen);
    // The lower half of the picture holds the car's tail; the lamp stands over it.
    const Picture off = screen.Draw();
    car->GetComponent<VehicleController>()->SetBrakeInput(1.0f);
    lampMesh.tint = Color::White();
    screen.Frame();
    const Picture on = screen.Draw();
    EXPECT_TRUE(w.GetLog().Lines().empty() || !w.GetLog().Contains("Model ")) << w.GetLog().Lines().front();

    if (const char* keep = std::getenv("STREETLINE_KEEP_SHOT")) screen.Window().Capture(keep);
    const int tailOff = BrightRed(off, 0, kH / 2, kW, kH), tailOn = BrightRed(on, 0, kH / 2, kW, kH);
    EXPECT_GT(tailOn, tailOff + 300) << "the brake lights light up under the brake";
    const int lampOff = BrightRed(off, 0, 0, kW, kH / 2), lampOn = BrightRed(on, 0, 0, kW, kH / 2);
    EXPECT_GT(lampOn, lampOff + 300) << "the lamp glows while its light is on";
}

}  // namespace model_render_test
}  // namespace sl::frontend
