// Finding controls the way tests and scripts name them, and reading what the screen says.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIQuery.h"

namespace sl::test {
namespace {

// Canvas/HUD/Panel/Play     button, operation "PlayButton"
// Canvas/Menu/Play          button, operation "GoToGarage"
// Canvas/Menu/Garage        button, operations "GoToGarage" and "Play"
// Canvas/Menu/Tilt          toggle, operation "SetTilt"
// Canvas/Hidden/Play        button under a hidden panel, operation "PlayButton"
struct QueryScene : UiScene {
    // The order of creation matters: the expected lists below name the controls in this same
    // order, HUD before Menu and Play before Garage.
    QueryScene() {
        // The grouping elements pass false for image, so they are not hit targets themselves; the
        // controls under them are.
        GameObject& hud = Element("HUD", {0, 0}, {10, 10}, nullptr, false);
        GameObject& panel = Element("Panel", {0, 0}, {10, 10}, &hud, false);
        AddButton("Play", panel, {"PlayButton"});
        GameObject& menu = Element("Menu", {0, 0}, {10, 10}, nullptr, false);
        AddButton("Play", menu, {"GoToGarage"});
        AddButton("Garage", menu, {"GoToGarage", "Play"});
        auto& tilt = Element("Tilt", {0, 0}, {10, 10}, &menu).AddComponent<Toggle>();
        tilt.onValueChanged.AddListener("SetTilt", [](bool) {});
        GameObject& hidden = Element("Hidden", {0, 0}, {10, 10}, nullptr, false);
        AddButton("Play", hidden, {"PlayButton"});
        // Only the parent is switched off. The button below it keeps its own state, so the queries
        // must look at the ancestors to leave it out.
        hidden.SetActive(false);
    }
    // Each operation is a named listener with an empty body, since the searches match on the name
    // and not on what the listener does.
    void AddButton(const char* name, GameObject& parent, std::vector<std::string> ops) {
        auto& b = Element(name, {0, 0}, {10, 10}, &parent).AddComponent<Button>();
        for (auto& op : ops) b.onClick.AddListener(op, [] {});
    }
};

// Joins the paths with single spaces, so comparing the result also checks the order and shows up
// duplicates. An empty list gives an empty string.
std::string Paths(const std::vector<Selectable*>& found) {
    std::string s;
    for (auto* c : found) s += (s.empty() ? "" : " ") + c->GetGameObject().Path();
    return s;
}

TEST(UIQuery, FindsLiveClickablesByNamePathAndOperation) {
    QueryScene s;
    const World& w = s.world;
    struct Case {
        const char* key;
        // The expected result of the combined search: a control that matches by name and by path
        // is listed once. For "Play" the two buttons of that name come with Garage, which matches
        // through its operation.
        std::string byName, byPath, byOperation, any;
    };
    const Case cases[] = {
        {"Play", "Canvas/HUD/Panel/Play Canvas/Menu/Play", "Canvas/HUD/Panel/Play Canvas/Menu/Play",
         "Canvas/Menu/Garage", "Canvas/HUD/Panel/Play Canvas/Menu/Play Canvas/Menu/Garage"},
        {"PlayButton", "", "", "Canvas/HUD/Panel/Play", "Canvas/HUD/Panel/Play"},
        {"Panel/Play", "", "Canvas/HUD/Panel/Play", "", "Canvas/HUD/Panel/Play"},
        {"anel/Play", "", "", "", ""},  // a path matches whole names only
        {"Canvas/Menu/Tilt", "", "Canvas/Menu/Tilt", "", "Canvas/Menu/Tilt"},
        {"SetTilt", "", "", "Canvas/Menu/Tilt", "Canvas/Menu/Tilt"},
        {"GoToGarage", "", "", "Canvas/Menu/Play Canvas/Menu/Garage",
         "Canvas/Menu/Play Canvas/Menu/Garage"},
        {"Nothing", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Paths(UIQuery::FindClickablesByName(w, c.key)), c.byName);
        EXPECT_EQ(Paths(UIQuery::FindClickablesByPath(w, c.key)), c.byPath);
        EXPECT_EQ(Paths(UIQuery::FindClickablesByOperation(w, c.key)), c.byOperation);
        EXPECT_EQ(Paths(UIQuery::FindClickables(w, c.key)), c.any);
    }
}

TEST(UIQuery, ClickRunsTheControlAsATapWould) {
    QueryScene s;
    int played = 0;
    auto found = UIQuery::FindClickables(s.world, "PlayButton");
    // One match proves that the button under the hidden panel is left out, and guards the found[0]
    // below.
    ASSERT_EQ(found.size(), 1u);
    // The cast holds because the single control with the operation "PlayButton" is a Button. The
    // counter joins the empty listener already there, so played rises once per click.
    static_cast<Button*>(found[0])->onClick.AddListener("Count", [&] { ++played; });
    EXPECT_TRUE(UIQuery::Click(*found[0]));
    EXPECT_EQ(played, 1);

    Selectable* tilt = UIQuery::FindClickables(s.world, "SetTilt").at(0);
    EXPECT_TRUE(UIQuery::Click(*tilt));
    // The toggle starts off, so one click leaves it on.
    EXPECT_TRUE(static_cast<Toggle*>(tilt)->IsOn());
    tilt->interactable = false;
    // A control that is not interactable refuses the click, and Click reports that by returning
    // false.
    EXPECT_FALSE(UIQuery::Click(*tilt));
}

TEST(UIQuery, FindsFieldsAndReadsEveryShownText) {
    UiScene s;
    GameObject& card = s.Element("NameCard", {0, 0}, {10, 10});
    auto& field = s.Element("Name", {0, 0}, {10, 10}, &card).AddComponent<InputField>();
    auto& label = s.world.CreateObject("Label", &card).AddComponent<Text>();
    label.SetText("Hello <color=red>Rookie</color>");
    // Two ways of not being shown: here the component is disabled on an active object, while Gone
    // below has an enabled text on an inactive object.
    s.world.CreateObject("Off", &card).AddComponent<Text>("not drawn").SetEnabled(false);
    GameObject& gone = s.world.CreateObject("Gone", &card);
    gone.AddComponent<Text>("hidden");
    gone.SetActive(false);
    // Lies outside the canvas, so its path is the bare object name; it must still be listed, with
    // its tags stripped.
    s.world.CreateObject("CarName").AddComponent<Text3D>("<b>Rival</b>");

    EXPECT_EQ(UIQuery::FindInputFields(s.world, "Name"), std::vector<InputField*>{&field});
    EXPECT_EQ(UIQuery::FindInputFields(s.world, "NameCard/Name"), std::vector<InputField*>{&field});
    // "Card/Name" is the tail of "NameCard/Name" as characters but not as whole names, so it must
    // not match.
    EXPECT_TRUE(UIQuery::FindInputFields(s.world, "Card/Name").empty());

    std::string all;
    // One string checks paths, visible text and order together; a text from Off or Gone would show
    // up as an extra entry.
    for (const auto& t : UIQuery::LiveTexts(s.world)) all += t.path + "=" + t.text + ";";
    EXPECT_EQ(all, "Canvas/NameCard/Label=Hello Rookie;CarName=Rival;");
}

}  // namespace
}  // namespace sl::test
