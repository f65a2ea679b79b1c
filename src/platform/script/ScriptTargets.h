#pragma once
// How a script names things. NAME is, in this order of precedence:
//   1. a live object whose name is NAME, or whose path ends with NAME ("Panel/Button" matches
//      "HUD/Panel/Button");
//   2. failing that, a live button bound to an operation called NAME.
// Several matches at the same level are ambiguous: the caller fails and lists them.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sl {

class World;
class GameObject;

class ScriptTargets {
public:
    // Every live object NAME denotes, in creation order.
    static std::vector<GameObject*> Find(const World& world, std::string_view name);
    // The one live object NAME denotes; null with error set when there is none or several.
    static GameObject* FindOne(const World& world, std::string_view name, std::string& error);
    // Says what stands under NAME that is not live (hidden, or its parent hidden), or that
    // nothing does: the "what was found" of a failure.
    static std::string DescribeNotLive(const World& world, std::string_view name);
    // "a, b, c" of the objects' paths.
    static std::string Paths(const std::vector<GameObject*>& objects);

    // The text an object shows, as the player reads it (markup removed): its text element, its
    // input field, its 3D text, else the only text among its live descendants (a button's
    // label). Nothing, with why set, when there is none or several.
    static std::optional<std::string> TextOf(const GameObject& obj, std::string* why = nullptr);
    // Path and visible text of every live text element, 3D texts included, in creation order.
    static std::vector<std::pair<std::string, std::string>> AllTexts(const World& world);

    // Clicks obj as a tap on it would: the first object from obj up that handles clicks gets
    // them (a button's label clicks the button). Fails when nothing handles them or the control
    // does not respond (not interactable, hidden by a group).
    static bool Click(GameObject& obj, std::string& error);
    // Replaces the text of the input field on obj as the player would (focus, type, end the
    // edit; listeners notified). Fails when obj has no field or the field does not respond.
    static bool Type(GameObject& obj, const std::string& text, std::string& error);

private:
    static bool NameMatches(const GameObject& obj, std::string_view name);
    static std::vector<GameObject*> ByOperation(const World& world, std::string_view name);
};

}  // namespace sl
