// What the 3D view leaves out must never show: every shape seen from every side, the inside of
// a shape the camera is in, mirrored and see-through shapes and the whole city look as they do
// with nothing left out; shapes outside the view are not drawn; a shape that stood still long
// enough to be kept in the static buffers shows every change at once.
//
// Two renderers draw the same frozen world into the offscreen window's GL context: one with
// every option off (all shapes, both sides, uploaded each frame: the reference), one as the
// game runs it.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "frontend/GlRenderer.h"
#include "frontend/Offscreen.h"
#include "frontend/Picture.h"
#include "platform/World.h"
#include "platform/media/Animation.h"
#include "platform/script/ScriptRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicles/Camera.h"

namespace sl::frontend {
namespace {

constexpr int kSmallW = 480, kSmallH = 270;

// A GL context to draw in, and the two renderers.
class CullingRig {
public:
    CullingRig() : screen_(contextWorld_) {
        if (!screen_.IsOpen()) return;
        ready_ = reference_.Init() && game_.Init();
        reference_.SetOptions({false, false, false, false});
    }
    bool Ready() const { return ready_; }
    GlRenderer& Game() { return game_; }

    // Draws a frame with the renderer and reads it back.
    Picture Draw(GlRenderer& r, World& w, const ViewCamera& cam, int width = kSmallW,
                 int height = kSmallH) {
        r.Draw(w, cam, width, height);
        Picture p;
        p.w = width;
        p.h = height;
        p.rgba.resize(static_cast<size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
        return p;
    }
    Picture Reference(World& w, const ViewCamera& cam, int width = kSmallW, int height = kSmallH) {
        return Draw(reference_, w, cam, width, height);
    }
    // Draws until whatever stands still has moved into the static buffers.
    void Settle(World& w, const ViewCamera& cam) {
        for (int i = 0; i <= GlRenderer::kSettleFrames; ++i) game_.Draw(w, cam, kSmallW, kSmallH);
    }

private:
    World contextWorld_;
    Offscreen screen_;
    GlRenderer reference_, game_;
    bool ready_ = false;
};

#define RIG_OR_SKIP(rig) \
    if (!(rig).Ready()) GTEST_SKIP() << "no offscreen OpenGL 3.3 here"

bool Apart(const Picture& a, const Picture& b, int x, int y, int tol = 8) {
    const unsigned char *p = a.At(x, y), *q = b.At(x, y);
    return std::abs(p[0] - q[0]) > tol || std::abs(p[1] - q[1]) > tol ||
           std::abs(p[2] - q[2]) > tol;
}

int Differing(const Picture& a, const Picture& b) {
    int n = 0;
    for (int y = 0; y < std::min(a.h, b.h); ++y)
        for (int x = 0; x < std::min(a.w, b.w); ++x) n += Apart(a, b, x, y) ? 1 : 0;
    return n;
}

// Pixels whose whole 3 x 3 neighbourhood differs: a face gone or shaded from its far side
// makes areas of them; the ties a back face used to win along an edge make none.
int PatchesApart(const Picture& a, const Picture& b) {
    int n = 0;
    for (int y = 1; y + 1 < std::min(a.h, b.h); ++y)
        for (int x = 1; x + 1 < std::min(a.w, b.w); ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx) all = Apart(a, b, x + dx, y + dy);
            n += all ? 1 : 0;
        }
    return n;
}

// The same picture but for a few pixels along edges.
void ExpectAlike(const Picture& want, const Picture& got) {
    ASSERT_EQ(want.w, got.w);
    EXPECT_EQ(PatchesApart(want, got), 0);
    EXPECT_LE(Differing(want, got), want.w * want.h / 1000) << "of " << want.w * want.h;
}

const Color kFog{0.62f, 0.72f, 0.84f, 1};

int NotFog(const Picture& p) {
    return p.w * p.h - CountNear(p, 0, 0, p.w, p.h, kFog, 4);
}

ViewCamera Looking(const Vec3& from, const Vec3& at) {
    ViewCamera c;
    c.position = from;
    const Vec3 dir = at - from;
    const bool vertical = std::abs(dir.x) < 1e-4f && std::abs(dir.z) < 1e-4f;
    c.rotation = LookRotation(dir, vertical ? kForward : kUp);
    return c;
}

GameObject& Put(World& w, Shape shape, const Vec3& at, const Vec3& size,
                const Color& color = {0.8f, 0.35f, 0.2f, 1}) {
    auto& o = w.CreateObject("Shape");
    o.GetTransform().SetPosition(at);
    auto material = std::make_shared<Material>("Paint");
    material->SetColor("_Color", color);
    o.AddComponent<MeshRenderer>(shape, size, material);
    return o;
}

const char* Name(Shape s) {
    switch (s) {
        case Shape::Box:
            return "box";
        case Shape::Sphere:
            return "sphere";
        case Shape::Cylinder:
            return "cylinder";
        case Shape::Plane:
            return "plane";
        case Shape::Wheel:
            return "wheel";
        case Shape::Cone:
            return "cone";
    }
    return "?";
}

// Culled faces wound the wrong way would show the far inside of the shape, shaded by its far
// normals, or nothing at all; either is a picture apart from the reference.
TEST(Culling, EveryShapeFromEverySideLooksAsWithNothingLeftOut) {
    CullingRig rig;
    RIG_OR_SKIP(rig);
    const Vec3 sides[] = {{6, 0, 0}, {-6, 0, 0}, {0, 6, 0}, {0, -6, 0}, {0, 0, 6}, {0, 0, -6}};
    for (Shape shape :
         {Shape::Box, Shape::Sphere, Shape::Cylinder, Shape::Plane, Shape::Wheel, Shape::Cone}) {
        for (bool still : {true, false}) {
            SCOPED_TRACE(std::string(Name(shape)) + (still ? ", static" : ", moving"));
            World w;
            // Turned a little so that no face is seen exactly edge on.
            GameObject& o = Put(w, shape, {0, 0, 0}, {2, 2.5f, 3});
            o.GetTransform().SetRotation(Euler(40, 50, 10));
            // An animation keeps it out of the static buffers, in the frame's own upload.
            if (!still) o.AddComponent<Animation>();
            rig.Settle(w, Looking(sides[0], {0, 0, 0}));
            EXPECT_EQ(rig.Game().Stats().staticInstances, still ? 1 : 0);
            for (const Vec3& from : sides) {
                SCOPED_TRACE(::testing::PrintToString(std::vector<float>{from.x, from.y, from.z}));
                const ViewCamera cam = Looking(from, {0, 0, 0});
                const Picture want = rig.Reference(w, cam);
                const Picture got = rig.Draw(rig.Game(), w, cam);
                ASSERT_GT(NotFog(want), kSmallW * kSmallH / 50) << "the shape fills the view";
                ExpectAlike(want, got);
            }
        }
    }
}

// Where the camera may see the inside of a closed shape, its back faces are what it sees.
TEST(Culling, InsidesAndMirroredAndSeeThroughShapesStayAsTheyWere) {
    CullingRig rig;
    RIG_OR_SKIP(rig);
    struct Case {
        const char* name;
        Shape shape;
        Vec3 at, size, scale;
        float alpha;
        Vec3 eye, look;
    };
    const Case cases[] = {
        {"camera in a room-sized box",
         Shape::Box,
         {0, 2, 0},
         {10, 5, 10},
         {1, 1, 1},
         1,
         {1, 2, 1},
         {3, 1, 4}},
        // The near plane (0.3 m) cuts into the wall 0.1 m ahead: behind the cut, the wall's
        // inside.
        {"near plane cutting a wall",
         Shape::Box,
         {0, 0, 3},
         {8, 8, 4},
         {1, 1, 1},
         1,
         {0, 0, 0.9f},
         {0, 0, 5}},
        {"camera in a cylinder",
         Shape::Cylinder,
         {0, 0, 0},
         {12, 6, 12},
         {1, 1, 1},
         1,
         {2, 1, 0},
         {-3, 0, 2}},
        {"mirrored box", Shape::Box, {0, 0, 0}, {2, 2.5f, 3}, {-1, 1, 1}, 1, {4, 3, -5}, {0, 0, 0}},
        {"mirrored cone", Shape::Cone, {0, 0, 0}, {2, 3, 2}, {1, -1, 1}, 1, {3, -4, 5}, {0, 0, 0}},
        {"see-through ring from inside",
         Shape::Cylinder,
         {0, 0, 0},
         {14, 3, 14},
         {1, 1, 1},
         0.5f,
         {3, 0.5f, 1},
         {-2, 0, 3}},
        {"see-through box from outside",
         Shape::Box,
         {0, 0, 0},
         {2, 2, 2},
         {1, 1, 1},
         0.5f,
         {3, 2, -4},
         {0, 0, 0}},
        {"plane from below",
         Shape::Plane,
         {0, 0, 0},
         {6, 1, 6},
         {1, 1, 1},
         1,
         {1, -3, -2},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (bool still : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (still ? ", static" : ", moving"));
            World w;
            // A wall behind it all, so see-through and left-out faces show against something.
            Put(w, Shape::Box, {0, 0, 40}, {200, 200, 1}, {0.2f, 0.6f, 0.3f, 1});
            Put(w, Shape::Box, {0, 0, -40}, {200, 200, 1}, {0.2f, 0.3f, 0.7f, 1});
            GameObject& o = Put(w, c.shape, c.at, c.size, {0.8f, 0.35f, 0.2f, c.alpha});
            o.GetTransform().SetLocalScale(c.scale);
            if (!still) o.AddComponent<Animation>();
            const ViewCamera cam = Looking(c.eye, c.look);
            rig.Settle(w, cam);
            const Picture want = rig.Reference(w, cam);
            const Picture got = rig.Draw(rig.Game(), w, cam);
            o.SetActive(false);
            ASSERT_GT(Differing(want, rig.Reference(w, cam)), kSmallW * kSmallH / 50)
                << "the shape is in the picture";
            ExpectAlike(want, got);
        }
    }
}

TEST(Culling, ShapesOutsideTheViewAreNotDrawn) {
    CullingRig rig;
    RIG_OR_SKIP(rig);
    // The camera at the origin looks along +Z, 60 degrees high, 16:9, far plane at 2000 m. The
    // shapes stand far apart, so that each is a static chunk of its own.
    struct Case {
        const char* name;
        Vec3 at, size;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 200}, {10, 10, 10}, true},
        {"behind", {0, 0, -200}, {10, 10, 10}, false},
        {"just behind, reaching past the camera", {0, 0, -10}, {10, 10, 30}, true},
        {"far to the left", {-600, 0, 200}, {10, 10, 10}, false},
        {"straddling the left edge", {-205, 0, 200}, {40, 10, 10}, true},
        {"above the top edge", {0, 140, 200}, {10, 10, 10}, false},
        {"beyond the far plane", {0, 0, 2100}, {10, 10, 10}, false},
        {"a long slab under the camera from behind", {0, -20, -3000}, {100, 3, 6100}, true},
        {"a long slab wholly behind", {0, -20, -4000}, {100, 3, 6000}, false},
    };
    ViewCamera cam;
    cam.position = {0, 0, 0};
    int drawn = 0;
    for (const Case& c : cases) drawn += c.drawn ? 1 : 0;
    for (bool still : {true, false}) {
        SCOPED_TRACE(still ? "static" : "moving");
        World w;
        for (const Case& c : cases) {
            GameObject& o = Put(w, Shape::Box, c.at, c.size);
            if (!still) o.AddComponent<Animation>();
        }
        rig.Settle(w, cam);
        const RenderStats& stats = rig.Game().Stats();
        EXPECT_EQ(stats.staticInstances, still ? static_cast<int>(std::size(cases)) : 0);
        EXPECT_EQ(stats.instances, drawn);
        EXPECT_EQ(stats.culled, static_cast<int>(std::size(cases)) - drawn);
    }
    // One at a time, so that a wrong verdict names its case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Put(w, Shape::Box, c.at, c.size).AddComponent<Animation>();
        rig.Game().Draw(w, cam, kSmallW, kSmallH);
        EXPECT_EQ(rig.Game().Stats().instances, c.drawn ? 1 : 0);
    }
}

// Far static shapes wholly behind nearer solid boxes are left out; any part of them that shows
// past an edge, over the top, through a gap or in front of an occluder's far end keeps them in.
TEST(Culling, FarShapesBehindNearerBoxesAreNotDrawn) {
    CullingRig rig;
    RIG_OR_SKIP(rig);
    // Two walls 30 m ahead of the origin, 20 m high, with a 4 m gap between them at x = 0.
    auto walls = [](World& w) {
        Put(w, Shape::Box, {-16, 0, 30}, {28, 20, 1}, {0.2f, 0.6f, 0.3f, 1});
        Put(w, Shape::Box, {16, 0, 30}, {28, 20, 1}, {0.2f, 0.6f, 0.3f, 1});
    };
    // A square wall turned 45 degrees about the view's axis: a diamond on the screen.
    auto diamond = [](World& w) {
        Put(w, Shape::Box, {0, 0, 30}, {30, 30, 1}).GetTransform().SetRotation(Euler(0, 0, 45));
    };
    // A wall along the street from behind the camera: it hides the box in the picture, but the
    // near plane may cut such a wall open, so it may hide nothing.
    auto alongside = [](World& w) { Put(w, Shape::Box, {-16, 0, 45}, {28, 20, 110}); };
    // A slab 500 m deep under a camera looking down along it.
    auto slab = [](World& w) { Put(w, Shape::Box, {0, -1, 250}, {400, 2, 500}); };
    ViewCamera ahead;
    ahead.position = {0, 0, 0};
    const ViewCamera down = Looking({0, 50, 0}, {0, 0, 200});
    struct Case {
        const char* name;
        void (*near)(World&);
        ViewCamera cam;
        Vec3 at, size;
        bool drawn;
    };
    const Case cases[] = {
        {"behind the left wall", walls, ahead, {-100, 0, 300}, {20, 20, 20}, false},
        {"behind the right wall, farther", walls, ahead, {150, 20, 500}, {30, 30, 30}, false},
        {"behind the gap", walls, ahead, {0, 0, 300}, {6, 6, 6}, true},
        {"over the top of the wall", walls, ahead, {-100, 120, 300}, {20, 20, 20}, true},
        {"tall enough to show over it", walls, ahead, {-100, 0, 300}, {20, 500, 20}, true},
        {"reaching into the gap", walls, ahead, {-290, 0, 1200}, {620, 20, 20}, true},
        {"behind the diamond", diamond, ahead, {0, 0, 300}, {20, 20, 20}, false},
        {"past the diamond's edge", diamond, ahead, {150, 150, 300}, {20, 20, 20}, true},
        {"behind a wall from behind the camera", alongside, ahead, {-20, 0, 300}, {6, 6, 6}, true},
        {"standing on the far part of the slab", slab, down, {0, 3, 250}, {10, 6, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        c.near(w);
        // Far out of the view, so that the box makes a static chunk of its own.
        Put(w, Shape::Box, {5000, 0, -5000}, {1, 1, 1});
        Put(w, Shape::Box, c.at, c.size);
        rig.Settle(w, c.cam);
        EXPECT_EQ(rig.Game().Stats().hidden, c.drawn ? 0 : 1);
        ExpectAlike(rig.Reference(w, c.cam), rig.Draw(rig.Game(), w, c.cam));
    }
}

// Kept in a buffer uploaded once, a shape that stood still shows any change in the very next
// frame, and the buffer is not uploaded again while nothing changes.
TEST(Culling, AStaticShapeShowsEveryChangeAtOnce) {
    CullingRig rig;
    RIG_OR_SKIP(rig);
    const Color red{0.9f, 0.1f, 0.1f, 1}, blue{0.1f, 0.2f, 0.9f, 1};
    // Straight down on the ground: the box starts in one third of the picture at x = -15 and
    // moves to the opposite third when it goes to x = +15.
    const ViewCamera cam = Looking({0, 30, 0}, {0, 0, 0});
    auto redIn = [&](const Picture& p, int third) {
        return CountNear(p, third * p.w / 3, 0, (third + 1) * p.w / 3, p.h, red, 90) > 500;
    };
    struct Case {
        const char* name;
        void (*change)(World&, GameObject&);
        bool stays, moves, blue;  // red where it was, red on the other side, blue anywhere
    };
    const Case cases[] = {
        {"moved",
         [](World&, GameObject& o) {
             o.GetTransform().SetPosition({15, 1, 0});
         },
         false, true, false},
        {"parent moved",
         [](World& w, GameObject& o) {
             GameObject& parent = w.CreateObject("Parent");
             o.SetParent(&parent);
             parent.GetTransform().SetPosition({30, 0, 0});
         },
         false, true, false},
        {"hidden", [](World&, GameObject& o) { o.SetActive(false); }, false, false, false},
        {"renderer disabled",
         [](World&, GameObject& o) { o.GetComponent<MeshRenderer>()->SetEnabled(false); }, false,
         false, false},
        {"destroyed", [](World& w, GameObject& o) { w.Destroy(&o); }, false, false, false},
        {"material recoloured",
         [](World&, GameObject& o) {
             o.GetComponent<MeshRenderer>()->material->SetColor("_Color", {0.1f, 0.2f, 0.9f, 1});
         },
         false, false, true},
        {"made see-through",
         [](World&, GameObject& o) { o.GetComponent<MeshRenderer>()->tint.a = 0.5f; }, true, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Put(w, Shape::Plane, {0, 0, 0}, {100, 1, 100}, {0.5f, 0.5f, 0.5f, 1});
        GameObject& box = Put(w, Shape::Box, {-15, 1, 0}, {4, 2, 4}, red);
        rig.Settle(w, cam);
        ASSERT_EQ(rig.Game().Stats().staticInstances, 2);
        const int uploads = rig.Game().Stats().staticUploads;
        const Picture before = rig.Draw(rig.Game(), w, cam);
        ASSERT_EQ(rig.Game().Stats().staticUploads, uploads) << "nothing changed, nothing sent";
        const int side = redIn(before, 0) ? 0 : 2;
        ASSERT_TRUE(redIn(before, side) && !redIn(before, 2 - side)) << "the box to one side";

        c.change(w, box);
        const Picture after = rig.Draw(rig.Game(), w, cam);
        EXPECT_EQ(redIn(after, side), c.stays);
        EXPECT_EQ(redIn(after, 2 - side), c.moves);
        EXPECT_EQ(CountNear(after, 0, 0, after.w, after.h, blue, 40) > 500, c.blue);
        ExpectAlike(rig.Reference(w, cam), after);
        EXPECT_GT(rig.Game().Stats().staticUploads, uploads) << "the static buffer was sent again";
    }
}

// The city as a player first drives into it: the same picture with and without culling,
// save for a few pixels along edges where a back face used to win the depth test's tie.
TEST(Culling, TheCityLooksAsWithNothingLeftOut) {
    CullingRig rig;
    RIG_OR_SKIP(rig);
    World w(1);
    content::RegisterScenes(w);
    GetScreenSize(w) =
        ScreenSize{static_cast<float>(Offscreen::kWidth), static_cast<float>(Offscreen::kHeight)};
    ScriptRunner runner(w);
    ASSERT_TRUE(
        runner.LoadFile(std::string(STREETLINE_SOURCE_DIR) + "/tests/frontend/city_hud.script"));
    w.Scenes().Load("OpenWorld");
    ASSERT_EQ(runner.Run(), 0);
    Camera* main = Camera::Main(w);
    ASSERT_NE(main, nullptr);
    const Transform& t = main->GetTransform();
    const ViewCamera chase{t.GetPosition(), t.GetRotation(), main->fieldOfView, main->nearClip,
                           main->farClip};
    // And from high above the middle of the city, looking over all of it.
    const ViewCamera above = Looking(t.GetPosition() + Vec3(0, 250, -150), t.GetPosition());
    for (const ViewCamera* view : {&chase, &above}) {
        const ViewCamera& cam = *view;
        rig.Settle(w, cam);
        const Picture want = rig.Reference(w, cam, Offscreen::kWidth, Offscreen::kHeight);
        const Picture got = rig.Draw(rig.Game(), w, cam, Offscreen::kWidth, Offscreen::kHeight);
        const RenderStats& stats = rig.Game().Stats();
        EXPECT_GT(stats.staticInstances, 1000) << "the city stands still";
        EXPECT_GT(stats.culled, 0);
        if (view == &chase) {
            EXPECT_GT(stats.hidden, 0) << "down the street, the blocks behind";
        }
        ExpectAlike(want, got);
    }
}

}  // namespace
}  // namespace sl::frontend
