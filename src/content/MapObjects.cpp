// The map's missions and the city's garage and side-mission points.
//
// Index:
//   [Drawing]  the city drawn from its own roads, with the points and the player's car
//   [Map]      the buttons, the campaign card, the popups, the calls switch
//   [Points]   the garage and side-mission boxes and their trigger zones
//   [Entry]    AddMapObjects

#include "content/MapObjects.h"

#include <iterator>
#include <string>

#include "content/UiKit.h"
#include "content/city/CityLayout.h"
#include "missions/CityMapView.h"
#include "missions/MapMission.h"
#include "missions/OWMissionManager.h"
#include "missions/SideMissionTrigger.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicles/IndicatorTarget.h"
#include "world/GameplayManager.h"

namespace sl::content {

namespace {

// ============================================================================================
// [Drawing]
// ============================================================================================

inline const Color kMapGround{0.11f, 0.13f, 0.15f, 1.0f};
inline const Color kMapRoad{0.72f, 0.74f, 0.78f, 1.0f};
inline const Color kMapOutline{0.02f, 0.02f, 0.03f, 1.0f};
inline const Color kMapCar{1.0f, 1.0f, 1.0f, 1.0f};

// What one drawing looks like: the full map carries the points' icons, the corner map plain
// squares that still read at its size.
struct DrawingStyle {
    // Side of the square rim in canvas units. PointMark takes 6 off it for the coloured fill, so
    // 40 leaves a fill of 34 and 18 leaves 12; a value of 6 or less would leave no fill.
    float markSize;
    // Whether PointMark puts the point's icon on the fill; without it the colour alone tells the
    // points apart.
    bool icons;
    // Width, then length along the direction the car points; CarMark puts the nose at the top end
    // of the length.
    Vec2 carSize;
    // Lower limit for both sides of a scaled road slab, so that a narrow road does not thin out to
    // nothing when a large city is squeezed into a small rectangle.
    float minRoadWidth;
};
// AddMapObjects pairs this style with the 540 by 540 drawing and kCornerMap with the 284 by 284
// one. CityDrawing does not derive the mark sizes from its rectangle, so changing a drawing's size
// means choosing new values here too.
constexpr DrawingStyle kFullMap{40, true, {30, 44}, 4};
constexpr DrawingStyle kCornerMap{18, false, {16, 24}, 3};

// The colour a point wears in the city (its HUD marker's), white without one.
Color PointColor(const ObjectRef& point) {
    // An empty handle and an object without an IndicatorTarget both fall through to white. The
    // colour is read once, while the map is being built, so a marker recoloured later keeps its
    // old colour on the drawings and button swatches.
    if (const GameObject* o = point.Get())
        if (const auto* mark = o->GetComponent<IndicatorTarget>()) {
            // The red, green and blue are copied, but the alpha is replaced by 1, so a marker that
            // is translucent on the HUD still gives a solid mark on the map.
            const Vec4& c = mark->onScreen.color;
            return {c.x, c.y, c.z, 1.0f};
        }
    return Color::White();
}

// The mission points a map shows, each with its colour and icon.
struct MapPoint {
    // May be empty: MapPoints passes on whatever handle the city holds, and CityDrawing drops the
    // entries that lead to no object.
    ObjectRef point;
    Color color;
    const char* icon;
};

// Collects the garage first, then the side points, then the campaign's race points. That order
// also decides the running number in the "Mark<k>" object names, which are counted per drawing
// after empty points have been dropped.
std::vector<MapPoint> MapPoints(const CityLayout& city) {
    std::vector<MapPoint> points;
    // Added even when the city has no garage point; PointColor then answers white and CityDrawing
    // skips the entry, so no check is needed here.
    points.push_back({city.Garagepoint, PointColor(city.Garagepoint), "IconGarage"});
    // Matched to SideMissionPoints by position: race, delivery, cop smash. The sides table in
    // BuildPoints and the side(0) to side(2) swatches in AddMapObjects rely on the same order, so
    // a change to one has to be made in all three.
    const char* sideIcons[] = {"IconRace", "IconDelivery", "IconCopSmash"};
    // Stops at the shorter of the two lists: a city with two side points gets two marks, and a
    // fourth point would get none because it has no icon here.
    for (size_t i = 0; i < city.SideMissionPoints.size() && i < std::size(sideIcons); ++i)
        points.push_back({city.SideMissionPoints[i], PointColor(city.SideMissionPoints[i]), sideIcons[i]});
    // The campaign's race point in the campaign's colour, apart from the side race's.
    for (const ObjectRef& p : city.MissionRacePonts) points.push_back({p, kHighlightColor, "IconRace"});
    return points;
}

// The ground the roads cover, with a verge around it.
void RoadBounds(const CityLayout& city, Vec2& mn, Vec2& mx) {
    // The corners start inside out, at plus and minus a billion, so the first road found replaces
    // both. If no road qualifies they stay that way, which is what the test after the loop looks
    // for.
    mn = Vec2(1e9f);
    mx = Vec2(-1e9f);
    for (const ObjectRef& r : city.roads) {
        const GameObject* road = r.Get();
        const MeshRenderer* mesh = road ? road->GetComponent<MeshRenderer>() : nullptr;
        // The same filter as in CityDrawing: a road without a mesh has no size to measure, so it
        // neither widens the bounds nor gets a slab.
        if (!mesh) continue;
        const Vec3 c = road->GetTransform().GetPosition();
        // The map is the ground seen from above, so the second component of these 2D vectors is
        // the world's z. A road centred on x 100, z 50 with a mesh 20 by 200 covers x 90 to 110
        // and z -50 to 150.
        const Vec2 half(mesh->size.x * 0.5f, mesh->size.z * 0.5f);
        mn = glm::min(mn, Vec2(c.x, c.z) - half);
        mx = glm::max(mx, Vec2(c.x, c.z) + half);
    }
    // No road was measured. A small square around the origin stands in, 42 by 42 once the verge is
    // added, so the view still gets an extent with a real size and not the inverted start values.
    if (mn.x > mx.x) {
        mn = Vec2(-1, -1);
        mx = Vec2(1, 1);
    }
    // World units, added on all four sides: bounds of 90 to 110 become 70 to 130. It keeps roads
    // at the city's edge off the border of the drawing.
    const Vec2 verge(20, 20);
    mn -= verge;
    mx += verge;
}

// A marker: a dark rim around the point's colour, its icon on it where the style has room.
RectTransform& PointMark(const UiKit& ui, GameObject& view, const std::string& name, const MapPoint& p,
                         const DrawingStyle& style) {
    // None of the drawing's pictures is a raycast target. The corner map lies over the HUD's map
    // button, and a mark that took presses would block the button beneath it.
    Image& rim = ui.Picture(name, view, {.size = {style.markSize, style.markSize}, .color = kMapOutline, .raycastTarget = false});
    // Leaves 3 units of the dark rim showing on each side of the fill.
    const float inner = style.markSize - 6;
    ui.Picture("Fill", rim.GetGameObject(),
               {.sprite = style.icons ? p.icon : "", .size = {inner, inner}, .color = p.color, .raycastTarget = false});
    // The rim's rectangle is handed out, not the fill's, because the fill is its child: moving the
    // rim moves the whole mark.
    return *rim.GetGameObject().GetComponent<RectTransform>();
}

// The player's car: a white body with a dark nose, turned to where it heads.
RectTransform& CarMark(const UiKit& ui, GameObject& view, const DrawingStyle& style) {
    const Vec2 size = style.carSize;
    Image& rim = ui.Picture("PlayerMark", view, {.size = size, .color = kMapOutline, .raycastTarget = false});
    GameObject& mark = rim.GetGameObject();
    // With the full map's 30 by 44 car this gives a body of 24 by 38 inside the rim.
    ui.Picture("Body", mark, {.size = size - Vec2(6, 6), .color = kMapCar, .raycastTarget = false});
    // Hangs from the top edge, 3 units down to clear the rim, as wide as the body and 30 percent
    // of the full length: 13.2 for a length of 44. Because the nose is at the top, an unturned
    // mark points up the map.
    ui.Picture("Nose", mark, {.anchor = {0.5f, 1}, .offset = {0, -3}, .size = {size.x - 6, size.y * 0.3f}, .color = kHighlightColor, .raycastTarget = false});
    // Body and nose are children of this rectangle, so one turn or move of it carries the whole
    // car.
    return *mark.GetComponent<RectTransform>();
}

// The city drawn into a rectangle of the given size: the road picture, built once here, and the
// markers that the view moves.
CityMapView& CityDrawing(const UiKit& ui, GameObject& parent, Vec2 anchor, Vec2 offset, Vec2 size,
                         const CityLayout& city, const DrawingStyle& style) {
    // Builds one drawing; AddMapObjects calls it for the corner map and again for the full map.
    // Each call makes its own view, road slabs and marks, and nothing is shared between the two
    // but the city they read.
    GameObject& view = ui.Element("CityView", parent, anchor, offset, size);
    Image& ground = ui.Picture(view, "", kMapGround);
    ground.raycastTarget = false;
    auto& drawing = view.AddComponent<CityMapView>();
    // The bounds go into the view before Scale and ToView are called below. Neither call is given
    // any bounds, so the view has to hold them already.
    RoadBounds(city, drawing.groundMin, drawing.groundMax);
    const float scale = drawing.Scale();

    GameObject& roads = ui.Fill("Roads", view);
    // Counts the slabs drawn, not the roads visited, so the names run on without gaps when a road
    // is skipped.
    int n = 0;
    for (const ObjectRef& r : city.roads) {
        const GameObject* road = r.Get();
        const MeshRenderer* mesh = road ? road->GetComponent<MeshRenderer>() : nullptr;
        if (!mesh) continue;
        const Transform& t = road->GetTransform();
        // Each side is scaled and then raised to the style's minimum. At a scale of 0.3 a road of
        // 12 by 200 becomes 3.6 by 60, which the full map widens to 4 by 60; at 0.15 it becomes
        // 1.8 by 30, which the corner map widens to 3 by 30.
        const Vec2 extent = glm::max(Vec2(mesh->size.x, mesh->size.z) * scale, Vec2(style.minRoadWidth));
        Image& slab = ui.Picture("Road" + std::to_string(n++), roads,
                                 {.offset = drawing.ToView(t.GetPosition()), .size = extent, .color = kMapRoad, .raycastTarget = false});
        // The slab was sized with the mesh's x as its width and z as its height, that is, as if
        // the road ran up the map; the turn then lays it along the road's real heading. Nothing
        // keeps the slabs for later, so a road that moves afterwards is not redrawn.
        CityMapView::Turn(*slab.GetGameObject().GetComponent<RectTransform>(), CityMapView::HeadingAngle(t.Forward()));
    }

    int k = 0;
    for (const MapPoint& p : MapPoints(city)) {
        // A mark follows an object, so a point without one cannot be placed. It is skipped before
        // k is advanced, and the names stay consecutive.
        if (!p.point) continue;
        // Stores the world point together with its rectangle, so the view can find the new place
        // of each mark. The marks are built after the roads and the car after the marks, so that
        // the roads do not cover them.
        drawing.marks.push_back({p.point, &PointMark(ui, view, "Mark" + std::to_string(k++), p, style)});
    }
    drawing.playerIcon = &CarMark(ui, view, style);
    // Called once the marks and the car are registered, so they take their places at once and do
    // not wait at the middle of the drawing.
    drawing.Refresh();
    return drawing;
}

// ============================================================================================
// [Map]
// ============================================================================================

// A map button: a round highlight behind it while it may be used, and the tag that says it
// cannot be used now under it.
// The buttons stand in a column down the map's left edge; each wears, on its left edge, the
// colour of its point's marker on the drawing.
constexpr Vec2 kMapButtonSize{300, 100};

MapMission& MapButton(const UiKit& ui, GameObject& map, MapMissionManager& manager, GameplayManager& hub,
                      const char* name, const char* caption, MapButtonType kind, float y, ObjectRef msgTag,
                      const Color& swatch) {
    // The holder carries the MapMission, and circle, button and swatch are its children, so
    // switching the holder off hides the whole button, as is done for the campaign. The y offset
    // counts from the middle of the map's left edge; callers space the buttons 120 apart, which
    // leaves 20 between buttons 100 high.
    GameObject& holder = ui.Element(name, map, {0, 0.5f}, {40, y}, kMapButtonSize);
    // Created before the button so that it lies behind it. It is 20 larger each way, 320 by 120,
    // so 10 units show all round, and with the buttons 120 apart the highlights of two neighbours
    // meet without overlapping.
    Image& circle = ui.Picture("Circle", holder,
                               {.sprite = "Circle", .size = kMapButtonSize + Vec2(20, 20), .color = kHighlightColor, .raycastTarget = false});
    Button& button = ui.MakeButton("Button", holder, {.caption = caption, .size = kMapButtonSize, .captionSize = 36});
    ui.Picture("Swatch", holder, {.anchor = {0, 0.5f}, .size = {14, kMapButtonSize.y}, .color = swatch, .raycastTarget = false});
    auto& mission = holder.AddComponent<MapMission>();
    mission.gameplayManager = &hub;
    mission.mapMissionManager = &manager;
    mission.mapButtonType = kind;
    mission.Circle = &circle.GetGameObject();
    // The five buttons share one tag object, so at most one such message can be on the map at a
    // time.
    mission.msgTag = msgTag;
    button.onClick.AddListener("DisplayPopup", Call(mission, &MapMission::DisplayPopup));
    return mission;
}

// Builds the card hidden and gives the controller a handle to each part. The labels get no text
// here, since what they say depends on the mission; only the requirement captions have fixed
// terms.
void BuildCard(const UiKit& ui, GameObject& map, MapMissionManager& m) {
    // The four labels end 270 units below the top edge, and a requirement tag at the foot reaches
    // to 296 below it, so 26 units remain free. A further label needs a taller card.
    GameObject& card = ui.Panel("MissionInfo", map, {.anchor = {1, 0.5f}, .offset = {-40, 40}, .size = {620, 460}, .active = false});
    m.MissionInfo = &card;
    m.MissionNameLabel = &ui.Label("MissionNameLabel", card, {.anchor = {0.5f, 1}, .offset = {0, -20}, .size = {580, 60}, .fontSize = 44, .color = kHighlightColor});
    m.MissionTagLabel = &ui.Label("MissionTagLabel", card, {.anchor = {0.5f, 1}, .offset = {0, -90}, .size = {580, 60}, .fontSize = 40});
    m.MissionTypeLabel = &ui.Label("MissionTypeLabel", card, {.anchor = {0.5f, 1}, .offset = {0, -160}, .size = {580, 50}, .fontSize = 34});
    m.RewardLabel = &ui.Label("RewardLabel", card, {.anchor = {0.5f, 1}, .offset = {0, -220}, .size = {580, 50}, .fontSize = 38, .color = kHighlightColor});
    // Each row joins a tag's name and caption to the two controller fields it fills. The last two
    // members point into m, so the assignments in the loop write straight to the controller.
    const struct {
        const char* name;
        const char* term;
        ObjectRef* tag;
        Ref<Text>* label;
    } tags[] = {
        {"ClassTag", "MapNeedsClass", &m.ClassTag, &m.ClassLabel},
        {"RankTag", "MapNeedsRank", &m.RankTag, &m.RankLabel},
        {"HeatTag", "MapNeedsHeat", &m.HeatTag, &m.HeatLabel},
    };
    // One requirement shows at a time, so the tags share the card's foot.
    for (const auto& t : tags) {
        GameObject& tag = ui.Panel(t.name, card, {.anchor = {0.5f, 0}, .offset = {0, 24}, .size = {580, 140}, .color = kCardColor, .active = false});
        ui.Label("Text", tag, {.term = t.term, .anchor = {0.5f, 1}, .offset = {0, -8}, .size = {560, 60}, .fontSize = 34});
        *t.label = &ui.Label("Value", tag, {.anchor = {0.5f, 0}, .offset = {0, 8}, .size = {560, 60}, .fontSize = 44, .color = kHighlightColor});
        *t.tag = &tag;
    }

    // Has the same anchor and offset as the mission card, so it takes the card's place once the
    // story is done; the two are not meant to be shown together.
    GameObject& done = ui.Panel("StoryCompletedInfo", map, {.anchor = {1, 0.5f}, .offset = {-40, 40}, .size = {620, 200}, .active = false});
    ui.Label("Text", done, {.term = "MapStoryCompleted", .size = {580, 160}, .fontSize = 40});
    m.StoryCompletedInfo = &done;
}

// Over everything on the map: the confirmation and the requirement's explanation.
void BuildPopups(const UiKit& ui, GameObject& map, MapMissionManager& m, MapMission& campaign) {
    // Each covers the whole map: what lies under it cannot be read or pressed meanwhile.
    GameObject& req = ui.Fill("RequirementPopup", map, false);
    ui.Picture(req, "Panel", kCardColor);
    ui.Label("Text", req, {.term = "MapRequirementNotMet", .offset = {0, 60}, .size = {1000, 140}, .fontSize = 44});
    // This popup only informs, so its button hides it directly and the controller is not involved.
    ui.MakeButton("OkButton", req, {.caption = "Close", .offset = {0, -120}, .size = {340, 110}}, "Hide", Hide(req));
    // The campaign button is the one MapMission that gets this popup; the garage and side buttons
    // are left without it.
    campaign.RequirementPopup = &req;

    GameObject& popup = ui.Fill("Popup", map, false);
    ui.Picture(popup, "Panel", kCardColor);
    m.Popup = &popup;
    // Title and subtitle start without text, because one popup serves the different kinds of map
    // button.
    m.Title = &ui.Label("Title", popup, {.offset = {0, 150}, .size = {1000, 80}, .fontSize = 60, .color = kHighlightColor});
    m.SubTitle = &ui.Label("SubTitle", popup, {.offset = {0, 30}, .size = {1000, 120}, .fontSize = 40});
    // Both answers go to the controller and not to a plain Hide, since what Yes means depends on
    // the button that opened the popup.
    ui.MakeButton("YesButton", popup, {.caption = "Yes", .offset = {-200, -140}, .size = {340, 110}, .color = kConfirmColor},
                  "YesButton", Call(m, &MapMissionManager::YesButton));
    ui.MakeButton("NoButton", popup, {.caption = "No", .offset = {200, -140}, .size = {340, 110}},
                  "NoButton", Call(m, &MapMissionManager::NoButton));
}

// The whole box is the switch. Its look is not tied to the Toggle here: the controller gets the
// check mark, the text and the toggle as separate handles.
void BuildToggle(const UiKit& ui, GameObject& map, MapMissionManager& m) {
    GameObject& box = ui.Panel("AutoMissionToggle", map, {.anchor = {0, 0}, .offset = {40, 40}, .size = {760, 100}, .color = kCardColor});
    GameObject& mark = ui.Panel("checkmark", box, {.anchor = {0, 0.5f}, .offset = {20, 0}, .size = {60, 60}, .color = kHighlightColor, .active = false});
    // The mark lies on the box that carries the Toggle; as a raycast target it would catch the
    // taps aimed at its corner.
    mark.GetComponent<Image>()->raycastTarget = false;
    m.checkmark = &mark;
    m.toggleText = &ui.Label("toggleText", box, {.text = "Tap to Enable Auto Mission Calls", .anchor = {0, 0.5f}, .offset = {100, 0}, .size = {640, 80}, .fontSize = 32, .align = TextAnchor::MiddleLeft});
    auto& toggle = box.AddComponent<Toggle>();
    // Holds a Ref and looks it up at each change, so a change that arrives after the controller is
    // gone does nothing. The pointer named map inside is the controller, not the map panel of the
    // enclosing function.
    toggle.onValueChanged.AddListener("OnToggleChanged", [ref = Ref<MapMissionManager>(&m)](bool on) {
        if (MapMissionManager* map = ref.Get()) map->OnToggleChanged(on);
    });
    m.toggle = &toggle;
}

// ============================================================================================
// [Points]
// ============================================================================================

GameObject& AcceptBox(const UiKit& ui, GameObject& canvas, const char* name, Ref<Text>& title, Ref<Text>& description,
                      Ref<Image>& icon) {
    // Returns the hidden box and hands its title, description and icon back through the reference
    // parameters. They stay blank here because a trigger supplies them, which is what lets the
    // three side points use one box.
    GameObject& box = ui.Panel(name, canvas, {.offset = {0, -40}, .size = {820, 430}, .active = false});
    icon = &ui.Picture("MissionIcon", box, {.anchor = {0.5f, 1}, .offset = {0, -24}, .size = {110, 110}, .color = kHighlightColor});
    title = &ui.Label("BoxTitle", box, {.anchor = {0.5f, 1}, .offset = {0, -146}, .size = {760, 64}, .fontSize = 52, .color = kHighlightColor});
    description = &ui.Label("BoxDescription", box, {.anchor = {0.5f, 1}, .offset = {0, -216}, .size = {760, 90}, .fontSize = 36});
    return box;
}

// Needs the hub's mission manager to be set already, because its pointer is read once and copied
// into each trigger. Points without an object are passed over, but both boxes are still created.
void BuildPoints(const UiKit& ui, GameObject& canvas, GameplayManager& hub, const CityLayout& city,
                 const Ref<AudioManager>& audio) {
    OWMissionManager* calls = hub.missionManager.Get();
    // Fills in what the garage and side triggers have in common; a SideMissionTrigger is accepted
    // because it is also a GarageTrigger. Title, description, icon name and mission type differ
    // per point and are set after the call.
    const auto wire = [&](GarageTrigger& t, GameObject& box, const Ref<Text>& title, const Ref<Text>& description,
                          const Ref<Image>& icon) {
        // The field receives the whole box and not the button inside it, so showing or hiding it
        // affects the texts and both buttons.
        t.AcceptButton = &box;
        t.BoxTitle = title;
        t.BoxDescription = description;
        t.MissionIcon = icon;
        t.audioManager = audio;
        t.missionManager = calls;
        t.gameplayManager = &hub;
    };

    // The garage point.
    Ref<Text> gTitle, gDescription;
    Ref<Image> gIcon;
    GameObject& garageBox = AcceptBox(ui, canvas, "GarageAcceptBox", gTitle, gDescription, gIcon);
    hub.GarageAcceptBox = &garageBox;
    // The buttons are made inside this branch because Cancel is bound to the trigger. In a city
    // without a garage point the box exists with no buttons, and no trigger opens it.
    if (GameObject* zone = city.Garagepoint.Get()) {
        auto& t = zone->AddComponent<GarageTrigger>();
        wire(t, garageBox, gTitle, gDescription, gIcon);
        t.Title = "GarageBoxTitle";
        t.Description = "GarageBoxDescription";
        t.Icon = "Garage";
        // Accept and Cancel are 340 wide and centred 190 to either side of the middle, which
        // leaves 40 between them.
        ui.MakeButton("Accept", garageBox, {.caption = "Accept", .anchor = {0.5f, 0}, .offset = {-190, 30}, .size = {340, 110}, .color = kConfirmColor},
                      "GoToGarage", Call(hub, &GameplayManager::GoToGarage));
        ui.MakeButton("Cancel", garageBox, {.caption = "Cancel", .anchor = {0.5f, 0}, .offset = {190, 30}, .size = {340, 110}},
                      "CancelButton", Call(t, &GarageTrigger::CancelButton));
    }

    // The side points share one box.
    Ref<Text> sTitle, sDescription;
    Ref<Image> sIcon;
    GameObject& sideBox = AcceptBox(ui, canvas, "SideAcceptBox", sTitle, sDescription, sIcon);
    // One accept component serves all the side points and sits on the shared box. Each trigger
    // below gets a handle to it along with its own mission type, which is how a single button can
    // start three different missions.
    auto& accept = sideBox.AddComponent<SideMissionAcceptButton>();
    accept.missionManager = calls;
    accept.MissionBox = &sideBox;
    ui.MakeButton("Accept", sideBox, {.caption = "Accept", .anchor = {0.5f, 0}, .offset = {-190, 30}, .size = {340, 110}, .color = kConfirmColor},
                  "AcceptMission", Call(accept, &SideMissionAcceptButton::AcceptMission));
    // The box belongs to no single trigger, so Cancel just hides it, unlike the garage's, which
    // goes through its trigger.
    ui.MakeButton("Cancel", sideBox, {.caption = "Cancel", .anchor = {0.5f, 0}, .offset = {190, 30}, .size = {340, 110}},
                  "CancelButton", Hide(sideBox));
    // In the order of the city's side points: race, delivery, cop smash.
    const struct {
        MissionType type;
        const char* title;
        const char* description;
        const char* icon;
    } sides[] = {
        {MissionType::SideRace, "SideRaceTitle", "SideRaceDescription", "SideRace"},
        {MissionType::SideDelivery, "SideDeliveryTitle", "SideDeliveryDescription", "SideDelivery"},
        {MissionType::SideCopSmash, "SideCopSmashTitle", "SideCopSmashDescription", "SideCopSmash"},
    };
    // The index picks both the point and its row of texts. An empty handle is skipped without
    // shifting the rest: with no race point, the second point is still the delivery.
    for (size_t i = 0; i < city.SideMissionPoints.size() && i < std::size(sides); ++i) {
        GameObject* zone = city.SideMissionPoints[i].Get();
        if (!zone) continue;
        auto& t = zone->AddComponent<SideMissionTrigger>();
        wire(t, sideBox, sTitle, sDescription, sIcon);
        t.Title = sides[i].title;
        t.Description = sides[i].description;
        t.Icon = sides[i].icon;
        t.sideMissionType = static_cast<int32_t>(sides[i].type);
        t.SideAcceptButton = &accept;
    }
}

}  // namespace

// ============================================================================================
// [Entry]
// ============================================================================================

void AddMapObjects(World& world, GameObject& canvas, GameplayManager& hub, const CityLayout& city,
                   const Ref<AudioManager>& audio) {
    // The points come first and depend on neither map, so a scene without a corner map or a map
    // panel still gets working garage and side-mission zones.
    const UiKit ui{world};
    BuildPoints(ui, canvas, hub, city, audio);
    // The corner map: the same drawing, small, over the HUD's map button.
    if (GameObject* corner = hub.CornerMap.Get()) {
        if (auto* face = corner->GetComponent<Image>()) {
            // The button's own picture is dropped and its face painted dark, so that it serves as
            // a frame around the drawing laid over it.
            face->sprite.clear();
            face->color = kMapOutline;
        }
        CityDrawing(ui, *corner, {0.5f, 0.5f}, {0, 0}, {284, 284}, city, kCornerMap);
    }
    GameObject* mapPanel = hub.MapMain.Get();
    // Without the map panel there is nowhere to put the controller, the buttons or the popups; the
    // points and the corner map are already done by now.
    if (!mapPanel) return;
    GameObject& map = *mapPanel;

    auto& manager = map.AddComponent<MapMissionManager>();
    manager.gameplayManager = &hub;
    // This and the rank data are copied from the hub as they are at this moment, so both must be
    // set on the hub before AddMapObjects runs.
    manager.missionManager = hub.missionManager;
    manager.rankData = hub.rankManager;
    // The hub and the controller refer to each other; this is the link back.
    hub.mapMissionManager = &manager;

    // Built before the buttons because each of them takes its handle.
    GameObject& msg = ui.Panel("msgTag", map, {.anchor = {0.5f, 0}, .offset = {0, 170}, .size = {900, 90}, .color = kCardColor, .active = false});
    ui.Label("Text", msg, {.term = "MapButtonUnavailable", .size = {880, 80}, .fontSize = 34});

    // The buttons down the left edge, the city drawn in the middle, the card on the right.
    const auto side = [&](size_t i) { return i < city.SideMissionPoints.size() ? PointColor(city.SideMissionPoints[i]) : Color::White(); };
    // The campaign button starts unavailable and hidden, and waits in the controller's list until
    // there is a mission to show. Its reference is kept because BuildPopups has to give it the
    // requirement popup.
    MapMission& campaign = MapButton(ui, map, manager, hub, "CampaignMission", "MapCampaign", MapButtonType::Mission, 230, &msg, kHighlightColor);
    campaign.isAvailable = false;
    // The caller stands over the button, clear of its caption.
    campaign.Portrait = &ui.Picture("Portrait", campaign.GetGameObject(), {.anchor = {0.5f, 1}, .offset = {0, 110}, .size = {100, 100}, .raycastTarget = false});
    campaign.GetGameObject().SetActive(false);
    manager.CampaignMissions.push_back(&campaign);
    // The garage button is not filed in any controller field: its kind and the links set by
    // MapButton are all it gets.
    MapButton(ui, map, manager, hub, "GarageButton", "MapGarage", MapButtonType::Garage, 110, &msg, PointColor(city.Garagepoint));
    // The side buttons are made even if the city lacks the matching point; the swatch is then
    // white, and the controller's field is still filled.
    manager.RaceMission = &MapButton(ui, map, manager, hub, "SideRaceButton", "MapSideRace", MapButtonType::SideQuestRace, -10, &msg, side(0));
    manager.DeliveryMission = &MapButton(ui, map, manager, hub, "SideDeliveryButton", "MapSideDelivery", MapButtonType::SideQuestDelivery, -130, &msg, side(1));
    manager.CopSmash = &MapButton(ui, map, manager, hub, "SideCopSmashButton", "MapSideCopSmash", MapButtonType::SideQuestCopSmash, -250, &msg, side(2));
    manager.cityView = &CityDrawing(ui, map, {0.5f, 0.5f}, {-190, -10}, {540, 540}, city, kFullMap);
    // Over the drawing's corner: which marker is the player's own car.
    GameObject& legend = ui.Element("MapLegend", map, {0.5f, 0.5f}, {-400, 292}, {120, 44});
    // This car is not given to any view as its playerIcon, so it stays where it is put and keeps
    // pointing up. CarMark reads nothing but carSize, hence the zeros. At -46 and 22 wide it spans
    // -57 to -35, clear of the label, which starts at -26 in the 120 wide legend.
    CarMark(ui, legend, {.markSize = 0, .icons = false, .carSize = {22, 32}, .minRoadWidth = 0})
        .anchoredPosition = {-46, 0};
    ui.Label("Label", legend, {.term = "MapYou", .offset = {14, 0}, .size = {80, 40}, .fontSize = 30, .color = Color::Black(), .align = TextAnchor::MiddleLeft});

    BuildCard(ui, map, manager);
    BuildToggle(ui, map, manager);
    // Comes last so that the popups lie over the buttons, the drawing and the card; anything added
    // to the map after this would end up on top of them.
    BuildPopups(ui, map, manager, campaign);

    // The map's close button closes through the map's controller.
    if (GameObject* close = map.FindChild("CloseMapButton"))
        if (auto* button = close->GetComponent<Button>()) {
            // Listeners go by name. Removing the one bound earlier under this name keeps a single
            // press from being handled twice, once by the old target and once by the controller.
            button->onClick.RemoveListener("ShowIndicators");
            button->onClick.AddListener("ShowIndicators", Call(manager, &MapMissionManager::ShowIndicators));
        }
}

}  // namespace sl::content
