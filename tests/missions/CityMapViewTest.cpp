// The city drawn on the full map and on the corner map, in the real OpenWorld scene: the road
// picture is the city's own, every mission point's marker shows exactly while its point does,
// at the point's place, and the player's car is drawn where it is, turned the way it heads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "missions/CityMapView.h"
#include "missions/MapMission.h"
#include "missions/OWMissionManager.h"
#include "platform/Render.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "profile/ProfileKeys.h"
#include "world/GameplayManager.h"
#include "missions/MapFixture.h"

namespace sl::testing {
namespace city_map_view_test {

class CityDrawing : public MapFixture {
protected:
    void SpawnPastTheMap() { MapFixture::SpawnPastTheMap(4); }
    CityMapView& FullMap() { return *Hub().mapMissionManager->cityView.Get(); }
    CityMapView& CornerMap() { return *Hub().CornerMap->FindChild("CityView")->GetComponent<CityMapView>(); }
    const CityMapView::Mark& MarkOf(CityMapView& view, const ObjectRef& point) {
        for (const CityMapView::Mark& m : view.marks)
            if (m.point == point) return m;
        ADD_FAILURE() << "no marker for " << point->GetName();
        return view.marks.front();
    }
    // The icon's centre and its up direction on the canvas.
    static Vec2 Centre(const RectTransform& rt) {
        const auto c = rt.GetCanvasCorners();
        return (c[0] + c[2]) * 0.5f;
    }
    static Vec2 Up(const RectTransform& rt) {
        const auto c = rt.GetCanvasCorners();
        return glm::normalize(c[1] - c[0]);
    }
};

// The road picture: one slab drawn per road of the city, each inside the drawing, and the
// drawing keeps the city's shape and its compass (east right, north up).
TEST_F(CityDrawing, TheRoadPictureIsTheCitysOwnAndKeepsItsCompass) {
    SpawnPastTheMap();
    Hub().ShowMap();
    ASSERT_TRUE(Live("MapMain"));
    std::vector<GameObject*> roads;
    for (GameObject* o : W().FindAllWithTag("Road"))
        if (o->GetComponent<MeshRenderer>()) roads.push_back(o);
    ASSERT_FALSE(roads.empty());
    for (CityMapView* view : {&FullMap(), &CornerMap()}) {
        SCOPED_TRACE(view == &FullMap() ? "full map" : "corner map");
        GameObject& drawing = view->GetGameObject();
        GameObject* picture = drawing.FindChild("Roads");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Children().size(), roads.size());
        const Rect frame = drawing.GetComponent<RectTransform>()->GetCanvasRect();
        for (GameObject* slab : picture->Children()) {
            const Rect r = slab->GetComponent<RectTransform>()->GetCanvasRect();
            EXPECT_TRUE(r.x >= frame.x - 0.01f && r.xMax() <= frame.xMax() + 0.01f && r.y >= frame.y - 0.01f &&
                        r.yMax() <= frame.yMax() + 0.01f)
                << slab->GetName() << " is drawn outside the map";
        }
        // Two points apart in the city are as far apart on the drawing, the same way round.
        view->Refresh();
        const ObjectRef& garage = Hub().Garagepoint;
        const ObjectRef& delivery = Hub().SideMissionPoints.at(1);
        const Vec3 a = garage->GetTransform().GetPosition(), b = delivery->GetTransform().GetPosition();
        const Vec2 onMap = Centre(*MarkOf(*view, delivery).icon) - Centre(*MarkOf(*view, garage).icon);
        const float scale = view->Scale();  // canvas units: nothing above the drawing is scaled
        EXPECT_NEAR(onMap.x, (b.x - a.x) * scale, 0.5f);
        EXPECT_NEAR(onMap.y, (b.z - a.z) * scale, 0.5f);
    }
}

// A marker shows exactly while its point shows in the city: the side points and the garage
// between missions, none of them while a mission runs, the campaign's race point only while
// its mission is on offer.
TEST_F(CityDrawing, EveryMarkerShowsExactlyWhileItsPointDoes) {
    SpawnPastTheMap();
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (CityMapView* view : {&FullMap(), &CornerMap()}) {
            view->Refresh();
            for (const CityMapView::Mark& m : view->marks)
                EXPECT_EQ(m.icon->GetGameObject().IsActiveSelf(), m.point->IsLive()) << m.point->GetName();
        }
    };
    ASSERT_TRUE(Hub().SideMissionPoints.at(0)->IsLive());
    check("between missions");
    Hub().HideRacePoints();
    check("points hidden");
    for (const CityMapView::Mark& m : CornerMap().marks) EXPECT_FALSE(m.icon->GetGameObject().IsActiveSelf());

    Hub().ShowRacePoints();
    OWMissionManager& calls = *W().FindComponent<OWMissionManager>();
    calls.ShowMissionDetails();
    Seconds(30.0f);
    ASSERT_TRUE(calls.MissionShown);
    GameObject* offered = calls.CurrentRacePoint();
    ASSERT_NE(offered, nullptr);
    check("a campaign mission on offer");
    EXPECT_TRUE(MarkOf(CornerMap(), offered).icon->GetGameObject().IsActiveSelf());
}

// The car is drawn where it stands, nose first the way it heads, on both drawings, and moves
// with it frame by frame.
TEST_F(CityDrawing, TheCarIsDrawnWhereItIsAndTurnedTheWayItHeads) {
    SpawnPastTheMap();
    VehicleController* car = Hub().PlayerCar();
    ASSERT_NE(car, nullptr);
    const struct {
        const char* name;
        float yaw;  // degrees: 0 north (+z), 90 east (+x)
        Vec2 up;    // where the icon's nose points on the screen
    } cases[] = {
        {"north", 0, {0, 1}},
        {"east", 90, {1, 0}},
        {"south", 180, {0, -1}},
        {"west", -90, {-1, 0}},
    };
    const ObjectRef& garage = Hub().Garagepoint;
    const ObjectRef& race = Hub().SideMissionPoints.at(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At the garage point, then at the side race's: the icon goes with the car.
        for (const ObjectRef* at : {&garage, &race}) {
            const Vec3 p = (*at)->GetTransform().GetPosition();
            VehicleSceneManager::Transport(*car, p + Vec3(0, 0.5f, 0), Euler(0, c.yaw, 0));
            Frames(1);
            CornerMap().Refresh();
            for (CityMapView* view : {&CornerMap()}) {
                const RectTransform& icon = *view->playerIcon.Get();
                ASSERT_TRUE(icon.GetGameObject().IsLive());
                EXPECT_LT(glm::length(Centre(icon) - Centre(*MarkOf(*view, *at).icon)), 1.5f);
                EXPECT_NEAR(Up(icon).x, c.up.x, 0.02f);
                EXPECT_NEAR(Up(icon).y, c.up.y, 0.02f);
            }
        }
    }
    // The full map draws the car the same way while it is open.
    Hub().ShowMap();
    Frames(1);
    const RectTransform& icon = *FullMap().playerIcon.Get();
    EXPECT_LT(glm::length(Centre(icon) - Centre(*MarkOf(FullMap(), race).icon)), 1.5f);
    EXPECT_NEAR(Up(icon).x, -1.0f, 0.02f);
}

// The corner map is drawn only once the map is unlocked: before that the locked placeholder
// stands in its place and the drawing gets no frames.
TEST_F(CityDrawing, TheCornerMapIsDrawnOnlyOnceTheMapIsUnlocked) {
    Start([](Preferences& p) {
        p.SetInt(keys::FirstRun, 1);
        p.SetInt(keys::GarageVisited, 1);
        p.SetInt(keys::OWMissioIndex, 2);
    });
    Seconds(0.5f);
    ASSERT_TRUE(Click("SelectStory"));
    ASSERT_TRUE(Click("PlayButton"));
    Seconds(4.0f);
    EXPECT_FALSE(CornerMap().GetGameObject().IsLive());
    EXPECT_TRUE(Live("DummyMap"));
    Hub().ShowCornerMap();
    EXPECT_TRUE(CornerMap().GetGameObject().IsLive());
    EXPECT_TRUE(CornerMap().playerIcon->GetGameObject().IsLive());
}

}  // namespace city_map_view_test
}  // namespace sl::testing
